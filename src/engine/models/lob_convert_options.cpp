#include "engine/models/lob_convert_options.h"

#include "base/ini_file.h"

namespace {
const QString kExportClob = QStringLiteral("ExportClob");
const QString kExportBlob = QStringLiteral("ExportBlob");
}  // namespace

void TLobConvertOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteBool(section, kExportClob, FExportClob);
  ini.WriteBool(section, kExportBlob, FExportBlob);
}

void TLobConvertOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FExportClob = ini.ReadBool(section, kExportClob, false);
  FExportBlob = ini.ReadBool(section, kExportBlob, false);
}

bool TLobConvertOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TLobConvertOptions*>(&other);
  return that && FExportClob == that->FExportClob && FExportBlob == that->FExportBlob;
}

void TLobConvertOptions::Assign(const TLobConvertOptions& other) {
  FExportClob = other.FExportClob;
  FExportBlob = other.FExportBlob;
}
