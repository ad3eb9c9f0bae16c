/*
 * Maps each presentation switch name to a bool member of TWorkbookPresentation through one table,
 * so listing, checking and overlaying all walk the same six entries in the same order. Values are
 * read trimmed. A problem check rejects anything but 0 and 1, the overlay works on a copy, and the
 * session variant passes that overlay to the session's destinations.
 */
#include "batch/presentation_arguments.h"

#include <utility>

#include "batch/cmd_line_processor.h"
#include "db/logon_option.h"
#include "engine/session/convert_session.h"
#include "sink/session_presentation.h"

namespace {

using TSwitch = bool TWorkbookPresentation::*;

// Member pointers let one loop reach any switch: presentation.*member is the field named by the
// entry.
const std::pair<const char*, TSwitch> kSwitches[] = {
    {"typed_cells", &TWorkbookPresentation::TypedCells},
    {"header_style", &TWorkbookPresentation::HeaderStyle},
    {"freeze_header", &TWorkbookPresentation::FreezeHeader},
    {"auto_filter", &TWorkbookPresentation::AutoFilter},
    {"column_widths", &TWorkbookPresentation::ColumnWidths},
    {"long_numbers_as_text", &TWorkbookPresentation::LongNumbersAsText},
};

QString Value(const QStringList& params, const char* name) {
  return TrimParamValue(ParamValue(params, QLatin1String(name)));
}

// True as soon as one switch has a non-empty trimmed value, whatever that value is.
bool AnyGiven(const QStringList& params) {
  for (const auto& [name, member] : kSwitches)
    if (!Value(params, name).isEmpty()) return true;
  return false;
}

}  // namespace

const QStringList& PresentationArgumentNames() {
  // Built once, on the first call, in table order.
  static const QStringList names = [] {
    QStringList list;
    for (const auto& [name, member] : kSwitches) list.append(QLatin1String(name));
    return list;
  }();
  return names;
}

QString PresentationArgumentProblem(const QStringList& params) {
  for (const auto& [name, member] : kSwitches) {
    const QString value = Value(params, name);
    if (!value.isEmpty() && value != QLatin1String("0") && value != QLatin1String("1"))
      return QLatin1String(name) + QStringLiteral(" must be 0 or 1: ") + value;
  }
  return {};
}

TWorkbookPresentation WithPresentationArguments(const QStringList& params,
                                                TWorkbookPresentation presentation) {
  for (const auto& [name, member] : kSwitches) {
    const QString value = Value(params, name);
    // Only "0" and "1" change a field; an empty or other value leaves the passed-in setting as it
    // was.
    if (value == QLatin1String("1")) presentation.*member = true;
    if (value == QLatin1String("0")) presentation.*member = false;
  }
  return presentation;
}

void ApplyPresentationArguments(const QStringList& params, TConvertSession& session) {
  if (!AnyGiven(params)) return;
  ChangeSessionPresentation(session.DestSet(), [&params](TWorkbookPresentation& presentation) {
    presentation = WithPresentationArguments(params, presentation);
  });
}
