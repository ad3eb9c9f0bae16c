#pragma once
// Whether large text and binary values are exported. Saved, loaded and edited
// with a session; the export itself writes large values as ordinary value texts.
#include "engine/models/data_convert_model.h"

class TLobConvertOptions : public TDataConvertModel {
 public:
  const TIniFields& Fields() const override;
  void Assign(const TLobConvertOptions& other);

  bool GetExportClob() const { return FExportClob; }
  void SetExportClob(bool value) { FExportClob = value; }
  bool GetExportBlob() const { return FExportBlob; }
  void SetExportBlob(bool value) { FExportBlob = value; }

 private:
  bool FExportClob = true;
  bool FExportBlob = false;
};
