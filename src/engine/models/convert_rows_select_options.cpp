#include "engine/models/convert_rows_select_options.h"

#include "base/exception.h"
#include "base/ini_file.h"

namespace {
const QString kLoadRowsType = QStringLiteral("LoadRowsType");
const QString kLoadRows = QStringLiteral("LoadRows");
const QString kSkipRows = QStringLiteral("SkipRows");

// A count read strictly: decimal digits only (blanks around allowed), within
// the range of an int; an absent or empty key is 0.
bool ReadCount(const TIniFile& ini, const QString& section, const QString& key, int& value,
               QString& invalid) {
  value = 0;
  const QString raw = ini.ReadString(section, key, QString());
  const QString text = raw.trimmed();
  if (text.isEmpty()) return true;
  bool ok = !text.isEmpty();
  for (const QChar c : text) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  const qlonglong number = ok ? text.toLongLong(&ok) : 0;
  if (ok && number <= 2147483647) {
    value = int(number);
    return true;
  }
  if (invalid.isEmpty())
    invalid = QStringLiteral("Invalid ") + key + QStringLiteral(" value: ") + raw +
              QStringLiteral(" (a whole number from 0 to 2147483647 expected)");
  return false;
}

}  // namespace

void TConvertRowsSelectOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, kLoadRowsType, FLoadRowsType);
  ini.WriteInteger(section, kLoadRows, FLoadRows);
  ini.WriteInteger(section, kSkipRows, FSkipRows);
}

void TConvertRowsSelectOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FLoadRowsType = ini.ReadString(section, kLoadRowsType, QString());
  FInvalidValue.clear();
  ReadCount(ini, section, kLoadRows, FLoadRows, FInvalidValue);
  ReadCount(ini, section, kSkipRows, FSkipRows, FInvalidValue);
}

void TConvertRowsSelectOptions::CheckValues() const {
  if (!FInvalidValue.isEmpty()) throw Exception(FInvalidValue);
}

bool TConvertRowsSelectOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TConvertRowsSelectOptions*>(&other);
  return that && FLoadRowsType == that->FLoadRowsType && FLoadRows == that->FLoadRows &&
         FSkipRows == that->FSkipRows;
}

bool TConvertRowsSelectOptions::IsPart() const {
  return FLoadRowsType.toLower() == QStringLiteral("part");
}
