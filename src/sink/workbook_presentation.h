#pragma once
// How the sheets an export writes are presented, and the session keys of the
// six switches (in [Unload] of the workbook destination, and of the workbook
// set destination, which hands them to every item). All off gives the plain
// sheets the sink always wrote: texts and numbers in the default cell format.
#include <QString>

struct TWorkbookPresentation {
  bool TypedCells = false;         // dates, times and booleans as such
  bool HeaderStyle = false;        // bold header row, light fill, bottom border
  bool FreezeHeader = false;       // the header row frozen
  bool AutoFilter = false;         // an autofilter over the written rows
  bool ColumnWidths = false;       // columns as wide as their longest text
  bool LongNumbersAsText = false;  // integers of more than 15 digits as text
  bool operator==(const TWorkbookPresentation&) const = default;

  // What a new session made in the wizard starts with: all on but
  // LongNumbersAsText.
  static TWorkbookPresentation NewSessionDefaults() {
    return {true, true, true, true, true, false};
  }
};

namespace presentation_keys {
inline const QString kTypedCells = QStringLiteral("TypedCells");
inline const QString kHeaderStyle = QStringLiteral("HeaderStyle");
inline const QString kFreezeHeader = QStringLiteral("FreezeHeader");
inline const QString kAutoFilter = QStringLiteral("AutoFilter");
inline const QString kColumnWidths = QStringLiteral("ColumnWidths");
inline const QString kLongNumbersAsText = QStringLiteral("LongNumbersAsText");
}  // namespace presentation_keys
