#include "engine/models/convert_misc_options.h"

#include "base/ini_file.h"

namespace {
const QString kErrorsToAllow = QStringLiteral("ErrorsToAllow");
const QString kLogFile = QStringLiteral("LogFile");
}  // namespace

void TConvertMiscOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteInteger(section, kErrorsToAllow, FErrorsToAllow);
  ini.WriteString(section, kLogFile, FLogFile);
}

void TConvertMiscOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FErrorsToAllow = ini.ReadInteger(section, kErrorsToAllow, kDefaultErrorsToAllow);
  FLogFile = ini.ReadString(section, kLogFile, QString());
}

bool TConvertMiscOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TConvertMiscOptions*>(&other);
  return that && FErrorsToAllow == that->FErrorsToAllow && FLogFile == that->FLogFile;
}
