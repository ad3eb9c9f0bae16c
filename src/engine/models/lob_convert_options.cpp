#include "engine/models/lob_convert_options.h"

#include "base/ini_file.h"

namespace {
const QString kExportClob = QStringLiteral("ExportClob");
const QString kExportBlob = QStringLiteral("ExportBlob");
}  // namespace

// A missing "ExportClob" reads as false, although a new model starts with true.
const TIniFields& TLobConvertOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TLobConvertOptions>()
                                       .Bool(kExportClob, &TLobConvertOptions::FExportClob)
                                       .Bool(kExportBlob, &TLobConvertOptions::FExportBlob);
  return fields;
}

void TLobConvertOptions::Assign(const TLobConvertOptions& other) {
  AssignFields(other);
}
