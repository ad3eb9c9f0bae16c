#pragma once
// TFileDestOptions: the destination of one convert item in a workbook — its
// file (TDestFileOptions, owned), the column mapping inherited from
// TDestOptions, and the export options of the destination kind (made by the
// session object factory, owned; TExcelExportOptions for "Excel"). At run time
// it builds the row sink through the export options; the sink lives until the
// next CreateDataWriter or until these options are destroyed.
//
// Session keys (one section): the file keys, the export options' keys, and
// "Fields": per destination column name#<empty>#date format#null-if text,
// entries joined with "|". An entry of fewer than four parts raises
// "TFileDestOptions.LoadFromFile, Parse Fields Error.".
//
// Constructed with the destination kind through TSessionClassConstructors as
// "TFileDestOptions"; the export options come from the session object factory
// of TConvertGlobalStore unless one is given.
#include <memory>

#include "engine/models/dest_options.h"
#include "sink/dest_file_options.h"

class TConvertSessionObjectFactory;
class TFileExportOptions;
class TExcelExportOptions;

class TFileDestOptions : public TDestOptions {
 public:
  explicit TFileDestOptions(const QString& destKind,
                            TConvertSessionObjectFactory* factory = nullptr);
  ~TFileDestOptions() override;

  void InitDefaults() override;
  const TIniFields& Fields() const override;
  // Reads the fields; the export options learn the destination file.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  // "File: " + destination file + " " + the export options' description.
  QString GetDescription() const override;
  QString GetDestDescription() const override { return GetDescription(); }
  // The destination file name without its folder.
  QString GetDestName() const override;
  void CreateDataWriter() override;

  const QString& GetDestKind() const { return FDestKind; }
  TDestFileOptions& DestFileOptions() const { return *FDestFileOptions; }
  TFileExportOptions& ExportOptions() const { return *FExportOptions; }
  // The export options as workbook options; raises a cast error for another kind.
  TExcelExportOptions& ExcelExportOptions() const;

  // "Fields" text of the current mapping, and its parser (appends to the mapping).
  QString FieldsText() const;
  void LoadFieldsText(const QString& text);

 private:
  QString FDestKind;
  std::unique_ptr<TDestFileOptions> FDestFileOptions;
  std::unique_ptr<TFileExportOptions> FExportOptions;
};
