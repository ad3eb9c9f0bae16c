#include "engine/models/data_convert_model.h"

#include <QStringList>

#include "base/ini_file.h"
#include "base/my_ini_file.h"

void TDataConvertModel::SaveToFile(const QString& fileName, const QString& section) {
  TIniFile ini(fileName);
  SaveToIni(ini, section);
  ini.UpdateFile();
}

void TDataConvertModel::LoadFromFile(const QString& fileName, const QString& section) {
  const TMyIniFile ini(fileName);
  LoadFromIni(ini, section);
}

QString TDataConvertModel::GetDescription() const {
  return QStringLiteral("DataConvertModel class ") + ClassName();
}

QString JoinListValue(const QStringList& items) {
  return items.join(QLatin1Char('|'));
}

QStringList SplitListValue(const QString& text) {
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('|'));
}
