/*
 * Gives every option model its file round trip, comparison and copying by running the shared field
 * helpers over the table its class returns from Fields; with the base's empty table these do
 * nothing beyond the class check. Also joins and splits "|"-separated list values.
 */
#include "engine/models/data_convert_model.h"

#include <QStringList>

#include <typeinfo>

#include "base/exception.h"
#include "base/ini_file.h"
#include "base/my_ini_file.h"

void TDataConvertModel::SaveToFile(const QString& fileName, const QString& section) {
  TIniFile ini(fileName);
  SaveToIni(ini, section);
  // Writes the in-memory file back once, after the whole section has been set.
  ini.UpdateFile();
}

void TDataConvertModel::LoadFromFile(const QString& fileName, const QString& section) {
  const TMyIniFile ini(fileName);
  LoadFromIni(ini, section);
}

const TIniFields& TDataConvertModel::Fields() const {
  static const TIniFields none;
  return none;
}

void TDataConvertModel::SaveToIni(TIniFile& ini, const QString& section) {
  SaveIniFields(Fields(), *this, ini, section);
}

void TDataConvertModel::LoadFromIni(const TIniFile& ini, const QString& section) {
  LoadIniFields(Fields(), *this, ini, section);
}

bool TDataConvertModel::SameAs(const TDataConvertModel& other) const {
  // typeid of a dereferenced model gives its dynamic class, so a base and a subclass never match.
  return typeid(*this) == typeid(other) && SameIniFields(Fields(), *this, other);
}

void TDataConvertModel::AssignFields(const TDataConvertModel& other) {
  if (typeid(*this) != typeid(other))
    throw Exception(QStringLiteral("Cast Error: ") + other.ClassName() + QStringLiteral(" to ") +
                    ClassName());
  AssignIniFields(Fields(), *this, other);
}

QString TDataConvertModel::GetDescription() const {
  return QStringLiteral("DataConvertModel class ") + ClassName();
}

QString JoinListValue(const QStringList& items) {
  return items.join(QLatin1Char('|'));
}

QStringList SplitListValue(const QString& text) {
  // Splitting an empty text would give one empty item; "a|b" gives {"a", "b"}.
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('|'));
}
