#pragma once
// TDestFileOptions: the file of one workbook destination — its path ("DestFile",
// date/time macros allowed; older sessions "DataFile") and the text encoding
// name ("Encoding"; older sessions "UseUnicode": "Unicode" or "ANSI"), which is
// kept and handed to the sink but does not change a workbook.
#include "engine/models/data_convert_model.h"

class TDestFileOptions : public TDataConvertModel {
 public:
  const TIniFields& Fields() const override;

  const QString& GetDestFile() const { return FDestFile; }
  void SetDestFile(const QString& fileName) { FDestFile = fileName; }
  const QString& GetEncoding() const { return FEncoding; }
  void SetEncoding(const QString& encoding) { FEncoding = encoding; }

 private:
  QString FDestFile;
  QString FEncoding;
};

// The "Encoding" key, or the legacy "UseUnicode" flag turned into its name.
QString ReadEncodingWithFallback(const TIniFile& ini, const QString& section);
// The key's value, or the legacy key's when that is missing or empty.
QString ReadStringWithFallback(const TIniFile& ini, const QString& section, const QString& key,
                               const QString& legacyKey);
