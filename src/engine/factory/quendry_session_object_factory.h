#pragma once
// The program's session object factory: the four convert types "TableToExcel",
// "QueryToExcel", "TableSetToExcel" and "TableSetToExcelSet" with their session
// file kinds, the source classes for tables and queries, the destination classes
// for workbooks, and the few objects that depend on these kinds.
#include "engine/factory/convert_session_object_factory.h"

class TQuendrySessionObjectFactory : public TConvertSessionObjectFactory {
 public:
  // "Source": TOpenTableDlg / TOpenQueryDlg; "SourceSet": TSelectSourceDBSchemaDlg;
  // "Dest": TSaveExcelDlg; "DestSet": TSaveExcelSetEnhanceDlg; else the generic dialogs.
  QObject* NewDialog(const QString& itemKind, const QString& dialogKind, QObject* owner) override;
  // "TableSet": TTableItemMapSourceColumnOptions.
  std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(
      const QString& sourceKind) override;
  // "ExcelSet": TFileItemMapDestColumnOptions.
  std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(
      const QString& destKind) override;
  std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString& sourceKind) override;
  std::unique_ptr<TObject> NewItemMapDestColumnController() override;
  std::unique_ptr<TObject> NewItemMapFieldsConfigColumnController() override;
  std::unique_ptr<TObject> NewFieldMapController(const TConvertTypeOptions& convertType) override;
  std::unique_ptr<TLobConvertOptions> NewLobConvertOptions() override;
  std::unique_ptr<TObject> NewLobUIPackage() override;
  std::unique_ptr<TObject> NewLobController() override;

 protected:
  void RegisterExtensions() override;
  void RegisterFileSettings() override;
  void RegisterForms() override {}
  void RegisterClasses() override;
};
