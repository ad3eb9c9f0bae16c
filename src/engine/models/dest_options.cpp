/*
 * Keeps a destination's column lists and flags and fixes the order of preparing a conversion:
 * settings are refreshed before the subclass builds its sink.
 */
#include "engine/models/dest_options.h"

TDestOptions::TDestOptions() = default;

TDestOptions::~TDestOptions() = default;

bool TDestOptions::SameAs(const TDataConvertModel& other) const {
  // The cast comes first so `that` is dereferenced only for a destination model.
  const auto* that = dynamic_cast<const TDestOptions*>(&other);
  return that && TDataConvertModel::SameAs(other) && FColumnNames == that->FColumnNames &&
         FDateFormats == that->FDateFormats && FNullIfValues == that->FNullIfValues;
}

void TDestOptions::PrepareConvert() {
  Refresh();
  CreateDataWriter();
}

void TDestOptions::AddColumn(const QString& name, const QString& dateFormat,
                             const QString& nullIfValue, bool numeric) {
  FColumnNames.append(name);
  // With no matcher set, date formats are dropped: AddColumn("Day", "yyyy-mm-dd", "", false) keeps
  // the format only if the matcher accepts "Day".
  if (!name.isEmpty() && !dateFormat.isEmpty() && FDateFormatMatcher &&
      FDateFormatMatcher->AcceptsDateFormat(name))
    FDateFormats.SetValue(name, dateFormat);
  if (!nullIfValue.isEmpty()) FNullIfValues.SetValue(name, nullIfValue);
  if (numeric) FNumericColumns.append(name);
}

void TDestOptions::ClearColumns() {
  FColumnNames.clear();
  FDateFormats.Clear();
  FNullIfValues.Clear();
  FNumericColumns.clear();
}

void TDestOptions::SetDateFormatMatcher(std::unique_ptr<TDateFormatMatcher> matcher) {
  FDateFormatMatcher = std::move(matcher);
}
