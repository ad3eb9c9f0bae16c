#pragma once
// The workbook target of one destination and its column map:
//
//   TFileDestController(kind)       (TFileDestUIPackage), model TFileDestOptions
//     TDestFileController           (TDestFileUIPackage: "edtDataFile" optional,
//                                    "cbbEncoding"), model TDestFileOptions
//     TExcelExportController        (TExcelExportUIPackage: "chkNewFile",
//                                    "cbbSheetName", "btnNewSheet",
//                                    "edtRecordsPerSheet", "rgSaveType" optional,
//                                    the presentation check boxes optional),
//                                    model TExcelExportOptions
//   TFileColumnMapController        (TFieldMapUIPackage: "cbMapColumns" optional,
//                                    "grdFields", "btnSelectAll", "btnSelectNone")
//
// A new source proposes the file (the table name in lower case, in the folder
// of the previous file, else the folder of the last target, else the documents
// folder, with the edit's default extension, "xlsx") and the sheet (the table
// name). The same source again (Back and Next, or the source of a loaded
// session) proposes nothing, so what the user set stays; so does the column
// map while the source's columns are those it shows. A file accepted on Next
// becomes the last target (target_folder.h). The sheet list of an existing
// workbook comes from the workbook inspector.
#include <QPointer>
#include <QStringList>
#include <memory>

#include "ui/framework/part_controllers.h"
#include "ui/pages/presentation_checks.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TFileNameEdit;
class TRadioGroup;
class TFileDestOptions;
class TDestFileOptions;
class TExcelExportOptions;

// --- packages -----------------------------------------------------------------------------

class TDestFileUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  TFileNameEdit* edtDataFile = nullptr;
  QComboBox* cbbEncoding = nullptr;
};

class TExcelExportUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  QCheckBox* chkNewFile = nullptr;
  QComboBox* cbbSheetName = nullptr;
  QPushButton* btnNewSheet = nullptr;
  QSpinBox* edtRecordsPerSheet = nullptr;
  TRadioGroup* rgSaveType = nullptr;
  TPresentationChecks Presentation;
};

class TFileDestUIPackage : public TPartUIPackage {
 public:
  explicit TFileDestUIPackage(const QString& destKind);
  ~TFileDestUIPackage() override;
  void FindControls(QWidget* owner) override;
  TDestFileUIPackage& File() { return FFile; }
  TUIPackage& Export() const { return *FExport; }

 private:
  TDestFileUIPackage FFile;
  std::unique_ptr<TUIPackage> FExport;
};

class TFieldMapUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  QCheckBox* cbMapColumns = nullptr;
  QTableWidget* grdFields = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnSelectNone = nullptr;
};

// --- views ------------------------------------------------------------------------------

class TDestFileView : public TDataConvertView {
 public:
  explicit TDestFileView(TDestFileUIPackage& package);
  bool IsValid() override;
  QString GetFileName() const;
  void SetFileName(const QString& fileName);
  QString GetEncoding() const;
  void SelectEncoding(const QString& encoding);
  void ProposeFileName(const QString& sourceName);
  void SetFileType(const QString& type);

 private:
  TDestFileUIPackage& FPackage;
};

class TExcelExportView : public TDataConvertView {
 public:
  explicit TExcelExportView(TExcelExportUIPackage& package);
  bool IsValid() override;
  void SetFile(const QString& fileName);
  void SelectSheet(const QString& name);
  QString GetSheetName() const;
  bool GetReplaceExisting() const;
  void SetReplaceExisting(bool replace);
  int GetRecordsPerSheet() const;
  void SetRecordsPerSheet(int records);
  QString GetSaveType() const;
  void SelectSaveType(const QString& saveType);
  bool HasPresentation() const { return FPackage.Presentation.Present(); }
  TWorkbookPresentation GetPresentation() const { return FPackage.Presentation.Read(); }
  void SetPresentation(const TWorkbookPresentation& p) const { FPackage.Presentation.Show(p); }
  const QString& FileName() const { return FFileName; }

 private:
  void NewSheet();
  void CheckRecordLimit();

  TExcelExportUIPackage& FPackage;
  QString FFileName;
};

// --- controllers ------------------------------------------------------------------------

class TDestFileController : public TDataConvertController {
 public:
  void CreateView() override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SetOptions(TDataConvertModel* model) override;
  TDestFileView* FileView() const { return static_cast<TDestFileView*>(FView.get()); }

 private:
  TDestFileOptions* FFileOptions = nullptr;
};

class TExcelExportController : public TDataConvertController {
 public:
  void CreateView() override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SetOptions(TDataConvertModel* model) override;
  TExcelExportView* ExportView() const { return static_cast<TExcelExportView*>(FView.get()); }
  // The file type the export options name; workbook exports name none.
  QString FileType() const { return QString(); }

 private:
  TExcelExportOptions* FExportOptions = nullptr;
};

class TFileDestController : public TDestController {
 public:
  explicit TFileDestController(const QString& destKind);
  ~TFileDestController() override;
  // Hands the destination file to the export options before the children load.
  void LoadOptions() override;
  void SetOptions(TDataConvertModel* model) override;
  void InitUIForSubControllers() override;
  void SourceChanged(TSourceOptions& source) override;
  void SourceLoaded(TSourceOptions& source) override;
  void ViewOutput() override;
  TDestFileController& FileController() { return FFileController; }
  TExcelExportController& ExportController() const { return *FExportController; }

 private:
  void FileChanged(QObject* sender);
  void ExportChanged(QObject* sender);

  QString FDestKind;
  // The source the file name was last proposed for.
  bool FProposed = false;
  QString FProposedFor;
  TFileDestOptions* FFileDestOptions = nullptr;
  TDestFileController FFileController;
  std::unique_ptr<TExcelExportController> FExportController;
};

class TFileColumnMapView;

class TFileColumnMapController : public TFieldMapController {
 public:
  void CreateView() override;
  void LoadOptions() override;
  void SaveOptions() override;
  bool DoValidate() override;
  void SourceChanged() override;
  void DestChanged() override;

  // Each ".", ":" and "\" replaced by "_".
  static QString CleanColumnName(const QString& name);
  // The guessed date format of a source column; empty when none fits.
  QString GuessDateFormat(int column) const;
  bool GuessNumeric(int column) const;
  void FillFromSource();
  TFileColumnMapView* MapView() const;

 private:
  void RefreshDateFormats();
};

// Grid columns of the column map.
enum TFieldMapColumn {
  kFieldInclude,
  kFieldSource,
  kFieldDest,
  kFieldDateFormat,
  kFieldNullIf,
  kFieldNumeric
};

class TFileColumnMapView : public TDataConvertView {
 public:
  explicit TFileColumnMapView(TFieldMapUIPackage& package);
  bool IsValid() override;

  int RowCount() const;
  void SetRowCount(int rows);
  bool IsIncluded(int row) const;
  void SetIncluded(int row, bool included);
  QString Text(int row, TFieldMapColumn column) const;
  void SetText(int row, TFieldMapColumn column, const QString& text);
  void SetAllIncluded(bool included);
  void SetDateFormats(const QStringList& formats);
  bool MapColumns() const;
  void SetMapColumns(bool map);
  TFieldMapUIPackage& Package() const { return FPackage; }

 private:
  TFieldMapUIPackage& FPackage;
};
