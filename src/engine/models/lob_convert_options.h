#pragma once
// Whether large text and binary values are exported. Saved, loaded and edited
// with a session; the export itself writes large values as ordinary value texts.
#include "engine/models/data_convert_model.h"

class TLobConvertOptions : public TDataConvertModel {
 public:
  void SaveToIni(TIniFile& ini, const QString& section) override;
  // A missing "ExportClob" reads as false, although a new model starts with true.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  bool SameAs(const TDataConvertModel& other) const override;
  void Assign(const TLobConvertOptions& other);

  bool GetExportClob() const { return FExportClob; }
  void SetExportClob(bool value) { FExportClob = value; }
  bool GetExportBlob() const { return FExportBlob; }
  void SetExportBlob(bool value) { FExportBlob = value; }

 private:
  bool FExportClob = true;
  bool FExportBlob = false;
};
