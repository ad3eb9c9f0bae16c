/*
 * Reads LoadRowsType, LoadRows and SkipRows from a section. The counts are parsed strictly, and a
 * bad text becomes a stored message instead of an exception at load time. CheckValues and
 * CheckLoadRowsType then raise for bad counts or an unknown kind when the run asks.
 */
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
  // The value is reset first, so a rejected text leaves the member at 0, not at an earlier value.
  value = 0;
  const QString raw = ini.ReadString(section, key, QString());
  const QString text = raw.trimmed();
  if (text.isEmpty()) return true;
  bool ok = !text.isEmpty();
  // Only digits pass: a sign, a decimal point or an inner blank fails, so "-3", "+3" and "7.9" are
  // rejected here.
  for (const QChar c : text) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  const qlonglong number = ok ? text.toLongLong(&ok) : 0;
  // For example, "3000000000" parses as a long long but exceeds the int limit, so it is rejected.
  if (ok && number <= 2147483647) {
    value = int(number);
    return true;
  }
  // Only the first failure read keeps its message; later bad counts still read as 0.
  if (invalid.isEmpty())
    invalid = QStringLiteral("Invalid ") + key + QStringLiteral(" value: ") + raw +
              QStringLiteral(" (a whole number from 0 to 2147483647 expected)");
  return false;
}

}  // namespace

const TIniFields& TConvertRowsSelectOptions::Fields() const {
  using T = TConvertRowsSelectOptions;
  auto count = [](const QString& key, int T::*member) {
    return std::make_pair([member](const T& model) { return QString::number(model.*member); },
                          [key, member](T& model, const TIniFile& ini, const QString& section) {
                            // The result is ignored because a failure already leaves 0 in the
                            // member and the message in FInvalidValue for CheckValues.
                            ReadCount(ini, section, key, model.*member, model.FInvalidValue);
                          });
  };
  const auto loadRows = count(kLoadRows, &T::FLoadRows);
  const auto skipRows = count(kSkipRows, &T::FSkipRows);
  const auto copy = [](int T::*member) {
    return [member](T& model, const T& other) { model.*member = other.*member; };
  };
  // The lambdas above are made on every call, but the static table keeps only those from the first
  // call, whose captures are keys and member pointers.
  static const TIniFields fields =
      TIniFieldsOf<T>()
          .Text(kLoadRowsType, &T::FLoadRowsType)
          .Custom(kLoadRows, loadRows.first, loadRows.second, {}, copy(&T::FLoadRows))
          .Custom(kSkipRows, skipRows.first, skipRows.second, {}, copy(&T::FSkipRows));
  return fields;
}

void TConvertRowsSelectOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  // Clearing first stops a message from an earlier load from surviving a valid reload.
  FInvalidValue.clear();
  TDataConvertModel::LoadFromIni(ini, section);
}

void TConvertRowsSelectOptions::CheckLoadRowsType() const {
  // A mistyped kind ("Prat") would otherwise export every row without a word.
  const QString type = FLoadRowsType.trimmed();
  // Blank or whitespace-only text means all rows; the comparison ignores letter case and
  // surrounding blanks.
  if (!type.isEmpty() && type.compare(QLatin1String("all"), Qt::CaseInsensitive) != 0 &&
      type.compare(QLatin1String("part"), Qt::CaseInsensitive) != 0)
    throw Exception(QStringLiteral("Invalid LoadRowsType value: ") + FLoadRowsType +
                    QStringLiteral(" (All or Part expected)"));
}

void TConvertRowsSelectOptions::CheckValues() const {
  if (!FInvalidValue.isEmpty()) throw Exception(FInvalidValue);
}

bool TConvertRowsSelectOptions::IsPart() const {
  // Only "part" in some letter case restricts rows; every other text, empty included, means all
  // rows.
  return FLoadRowsType.toLower() == QStringLiteral("part");
}
