/*
 * Fills and reads the destination page of an all-tables Excel export. The UI package finds the
 * page's controls by object name. The view sets defaults, keeps the folder and file edits enabled
 * to match the store type, keeps the extension and row limit matching the file type, and validates
 * the page. The controller copies values between the view and a TExcelDestSetContainOptions model;
 * it gets the model from SetOptions and the view from CreateView, and LoadOptions and SaveOptions
 * do nothing until both exist.
 */
#include "ui/pages/dest_set_controllers.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSpinBox>

#include "base/app_folders.h"
#include "sink/excel_dest_set_contain_options.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/radio_group.h"
#include "ui/framework/user_dialogs.h"
#include "ui/pages/target_folder.h"

namespace {

// The sheet row limits for xls and xlsx; they are also the values the file type puts into the
// records-per-sheet box.
constexpr int kXlsSheetRows = 65536;
constexpr int kXlsxSheetRows = 1048576;

// Text not among the items yields 0, so an unknown stored value falls back to the first item
// instead of leaving no selection.
int IndexOrFirst(const TRadioGroup* group, const QString& text) {
  const int index = int(group->Items().indexOf(text));
  return index < 0 ? 0 : index;
}

}  // namespace

void TExcelDestSetContainUIPackage::FindControls(QWidget* owner) {
  rgStoreType = FindControl<TRadioGroup>(owner, QStringLiteral("rgStoreType"));
  edtDataFolder = FindControl<TFileNameEdit>(owner, QStringLiteral("edtDataFolder"));
  edtDataFile = FindControl<TFileNameEdit>(owner, QStringLiteral("edtDataFile"));
  cbbEncoding = FindControl<QComboBox>(owner, QStringLiteral("cbbEncoding"));
  rgFileType = FindControl<TRadioGroup>(owner, QStringLiteral("rgFileType"));
  edtRecordsPerSheet = FindControl<QSpinBox>(owner, QStringLiteral("edtRecordsPerSheet"));
  Presentation.Find(owner);
}

// --- view --------------------------------------------------------------------------------------

TExcelDestSetContainView::TExcelDestSetContainView(TExcelDestSetContainUIPackage& package)
    : FPackage(package) {
  // The stored file types; the buttons show them with their Alt letters.
  FPackage.rgFileType->SetItems(
      {TExcelDestSetContainOptions::kXlsFileType, TExcelDestSetContainOptions::kXlsxFileType},
      {QStringLiteral("X&ls (Excel)"), QStringLiteral("Xls&x (Excel 2007)")});
  // New targets are .xlsx workbooks, in the folder of the last target when
  // there is one.
  FPackage.rgFileType->SetItemIndex(1);
  // Makes sure one store type is chosen; a group with no selection would count as the first item
  // anyway in StoreTypeClicked and IsValid.
  if (FPackage.rgStoreType->ItemIndex() < 0) FPackage.rgStoreType->SetItemIndex(0);
  QString folder = LastTargetFolder();
  if (folder.isEmpty()) {
    folder = GetUserDocumentsFolder() + QStringLiteral("export_tables");
    QDir().mkpath(folder);
  } else {
    folder.chop(1);
  }
  FPackage.edtDataFolder->setText(folder);
  // Applied once by hand before the signals below are connected, so the starting state is
  // consistent without firing DoChange.
  StoreTypeClicked();
  FileTypeClicked();

  QObject::connect(FPackage.rgStoreType, &TRadioGroup::ItemIndexChanged, FPackage.rgStoreType,
                   [this] { StoreTypeClicked(); });
  QObject::connect(FPackage.rgFileType, &TRadioGroup::ItemIndexChanged, FPackage.rgFileType,
                   [this] { FileTypeClicked(); });
  const auto change = [this](QObject* sender) { DoChange(sender); };
  BindEvent(FPackage.edtDataFolder, QStringLiteral("OnEditChange"), change);
  BindEvent(FPackage.edtDataFile, QStringLiteral("OnEditChange"), change);
  BindEvent(FPackage.cbbEncoding, QStringLiteral("OnChange"), change);
  // The count is checked against the file's limit before the change is passed on.
  BindEvent(FPackage.edtRecordsPerSheet, QStringLiteral("OnChange"), [this](QObject* sender) {
    CheckRecordLimit();
    DoChange(sender);
  });
}

void TExcelDestSetContainView::StoreTypeClicked() {
  // Index 0, or no selection, means one file per table, so only the folder edit is enabled; any
  // other index uses the single file edit.
  const bool oneFilePerTable = FPackage.rgStoreType->ItemIndex() <= 0;
  FPackage.edtDataFolder->setEnabled(oneFilePerTable);
  FPackage.edtDataFile->setEnabled(!oneFilePerTable);
}

void TExcelDestSetContainView::FileTypeClicked() {
  const bool xlsx = FPackage.rgFileType->ItemIndex() == 1;
  TFileNameEdit* file = FPackage.edtDataFile;
  const QString ext = xlsx ? QStringLiteral("xlsx") : QStringLiteral("xls");
  file->SetDefaultExt(ext);
  file->SetFilter(xlsx ? QStringLiteral("Excel 2007 file (*.xlsx)|*.xlsx")
                       : QStringLiteral("Excel file (*.xls)|*.xls"));
  const QString name = file->text();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Swaps only the extension: "report.xls" becomes "report.xlsx"; a name with no dot is left as it
  // is.
  if (dot >= 0) file->setText(name.left(dot + 1) + ext);
  // Resets the row count to the new type's maximum, replacing whatever was typed before.
  FPackage.edtRecordsPerSheet->setValue(xlsx ? kXlsxSheetRows : kXlsSheetRows);
}

void TExcelDestSetContainView::CheckRecordLimit() {
  // Only an ".xlsx" or ".xls" file name limits the rows; a folder of files has none.
  QSpinBox* edit = FPackage.edtRecordsPerSheet;
  const QString suffix = QFileInfo(GetFileName()).suffix();
  if (GetFileName().isEmpty()) return;
  // With the file "all.xls" and 70000 rows, the xls branch shows its message and sets 65536; 50000
  // passes unchanged.
  if (suffix == QStringLiteral("xlsx") && edit->value() > kXlsxSheetRows) {
    TUserDialogs::ShowMessage(QStringLiteral("xlsx file sheet max records 1048576."));
    edit->setValue(kXlsxSheetRows);
  } else if (suffix == QStringLiteral("xls") && edit->value() > kXlsSheetRows) {
    TUserDialogs::ShowMessage(QStringLiteral("xls file sheet max records 65536."));
    edit->setValue(kXlsSheetRows);
  }
}

QString TExcelDestSetContainView::GetFolder() const {
  return FPackage.edtDataFolder->text();
}

void TExcelDestSetContainView::SetFolder(const QString& folder) {
  FPackage.edtDataFolder->setText(folder);
}

QString TExcelDestSetContainView::GetFileName() const {
  return FPackage.edtDataFile->text();
}

void TExcelDestSetContainView::SetFileName(const QString& fileName) {
  FPackage.edtDataFile->setText(fileName);
}

QString TExcelDestSetContainView::GetEncoding() const {
  return FPackage.cbbEncoding->currentText();
}

void TExcelDestSetContainView::SelectEncoding(const QString& encoding) {
  const int index = FPackage.cbbEncoding->findText(encoding, Qt::MatchExactly);
  if (index >= 0) FPackage.cbbEncoding->setCurrentIndex(index);
}

QString TExcelDestSetContainView::GetFileType() const {
  return FPackage.rgFileType->ItemText();
}

void TExcelDestSetContainView::SelectFileType(const QString& fileType) {
  FPackage.rgFileType->SetItemIndex(IndexOrFirst(FPackage.rgFileType, fileType));
  FileTypeClicked();
}

QString TExcelDestSetContainView::GetStoreType() const {
  return FPackage.rgStoreType->ItemText();
}

void TExcelDestSetContainView::SelectStoreType(const QString& storeType) {
  FPackage.rgStoreType->SetItemIndex(IndexOrFirst(FPackage.rgStoreType, storeType));
  StoreTypeClicked();
}

int TExcelDestSetContainView::GetRecordsPerSheet() const {
  return FPackage.edtRecordsPerSheet->value();
}

void TExcelDestSetContainView::SetRecordsPerSheet(int records) {
  FPackage.edtRecordsPerSheet->setValue(records);
  CheckRecordLimit();
}

bool TExcelDestSetContainView::RefuseMissingFolder(QWidget* control, const QString& folder) {
  return Refuse(control,
                QStringLiteral("Directory \"") + folder + QStringLiteral("\" does not exist."));
}

bool TExcelDestSetContainView::IsValid() {
  // Checks whichever target the store type enables: the folder must be given and must exist, or
  // else the file name must be given and its folder must exist.
  if (FPackage.rgStoreType->ItemIndex() <= 0) {
    const QString folder = GetFolder();
    if (folder.isEmpty())
      return Refuse(FPackage.edtDataFolder, QStringLiteral("Please choice data file folder."));
    if (!QFileInfo(folder).isDir()) return RefuseMissingFolder(FPackage.edtDataFolder, folder);
    // Only a target that passed is remembered, so the next new page starts in its folder.
    RememberTargetFolder(folder);
    return true;
  }
  const QString file = GetFileName();
  if (file.isEmpty())
    return Refuse(FPackage.edtDataFile, QStringLiteral("Please choice data file."));
  // For "/data/exp/all.xlsx" the folder "/data/exp" is checked and, when it exists, remembered.
  const QString folder = QFileInfo(file).absolutePath();
  if (!QFileInfo(folder).isDir()) return RefuseMissingFolder(FPackage.edtDataFile, folder);
  RememberTargetFolder(folder);
  return true;
}

// --- controller ------------------------------------------------------------------------------

void TExcelDestSetContainController::CreateView() {
  // The package must be the Excel container kind, since the view's constructor reads its controls
  // at once.
  FView = std::make_unique<TExcelDestSetContainView>(
      CheckedDowncast<TExcelDestSetContainUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
}

void TExcelDestSetContainController::SetOptions(TDataConvertModel* model) {
  // Keeps a typed pointer to the model for LoadOptions and SaveOptions before the base class takes
  // the model.
  FContainOptions =
      &CheckedDowncast<TExcelDestSetContainOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TExcelDestSetContainController::LoadOptions() {
  if (!ContainView() || !FContainOptions) return;
  // Held until the method returns, so every setter below runs while events are off.
  auto off = EventsOff();
  TExcelDestSetContainView& view = *ContainView();
  view.SetFolder(FContainOptions->FDestFolder);
  view.SetFileName(FContainOptions->FDestFile);
  view.SelectEncoding(FContainOptions->FEncoding);
  // File type goes before the record limit: selecting it resets the row box to the type's maximum,
  // so the stored limit has to be set afterwards or it would be lost.
  view.SelectFileType(FContainOptions->FFileType);
  view.SelectStoreType(FContainOptions->FStoreType);
  view.SetRecordsPerSheet(FContainOptions->FRecordLimit);
  view.Presentation().Show(FContainOptions->GetPresentation());
}

void TExcelDestSetContainController::SaveOptions() {
  if (!ContainView() || !FContainOptions) return;
  const TExcelDestSetContainView& view = *ContainView();
  FContainOptions->FDestFolder = view.GetFolder();
  FContainOptions->FDestFile = view.GetFileName();
  FContainOptions->FEncoding = view.GetEncoding();
  FContainOptions->FFileType = view.GetFileType();
  FContainOptions->FStoreType = view.GetStoreType();
  FContainOptions->FRecordLimit = view.GetRecordsPerSheet();
  // Presentation settings are written back only when the page has those check boxes.
  if (view.Presentation().Present()) FContainOptions->SetPresentation(view.Presentation().Read());
}
