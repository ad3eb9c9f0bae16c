#pragma once
// Where the tables of an all-tables export go:
//
//   TExcelDestSetContainController  (TExcelDestSetContainUIPackage: "rgStoreType",
//                                    "edtDataFolder", "edtDataFile", "cbbEncoding",
//                                    "rgFileType", "edtRecordsPerSheet", the
//                                    presentation check boxes optional),
//                                    model TExcelDestSetContainOptions
//
// "1 Table 1 File" writes one workbook per table into the folder; "1 Table 1
// Sheet" one sheet per table into the file. The file type sets the file's
// extension and the rows a sheet may hold; new targets start as "Xlsx (Excel
// 2007)" in the folder of the last target (else the documents folder's
// "export_tables"), and a folder or file accepted on Next becomes the last
// target.
#include "ui/framework/part_controllers.h"
#include "ui/pages/presentation_checks.h"

class QComboBox;
class QSpinBox;
class TFileNameEdit;
class TRadioGroup;
class TExcelDestSetContainOptions;

class TExcelDestSetContainUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  TRadioGroup* rgStoreType = nullptr;
  TFileNameEdit* edtDataFolder = nullptr;
  TFileNameEdit* edtDataFile = nullptr;
  QComboBox* cbbEncoding = nullptr;
  TRadioGroup* rgFileType = nullptr;
  QSpinBox* edtRecordsPerSheet = nullptr;
  TPresentationChecks Presentation;
};

class TExcelDestSetContainView : public TDataConvertView {
 public:
  explicit TExcelDestSetContainView(TExcelDestSetContainUIPackage& package);
  bool IsValid() override;

  QString GetFolder() const;
  void SetFolder(const QString& folder);
  QString GetFileName() const;
  void SetFileName(const QString& fileName);
  QString GetEncoding() const;
  void SelectEncoding(const QString& encoding);
  QString GetFileType() const;
  // The first item when the text is none of the items; then the file-type rule.
  void SelectFileType(const QString& fileType);
  QString GetStoreType() const;
  // The first item when the text is none of the items; then the enabling rule.
  void SelectStoreType(const QString& storeType);
  int GetRecordsPerSheet() const;
  void SetRecordsPerSheet(int records);
  const TPresentationChecks& Presentation() const { return FPackage.Presentation; }

 private:
  void StoreTypeClicked();
  void FileTypeClicked();
  void CheckRecordLimit();
  bool RefuseMissingFolder(QWidget* control, const QString& folder);

  TExcelDestSetContainUIPackage& FPackage;
};

class TExcelDestSetContainController : public TDataConvertController {
 public:
  void CreateView() override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SetOptions(TDataConvertModel* model) override;
  TExcelDestSetContainView* ContainView() const {
    return static_cast<TExcelDestSetContainView*>(FView.get());
  }

 private:
  TExcelDestSetContainOptions* FContainOptions = nullptr;
};
