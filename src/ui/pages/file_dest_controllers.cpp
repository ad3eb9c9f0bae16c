/*
 * Builds the file destination parts of a conversion wizard: a file name and encoding part, an
 * export part made for the destination kind, a composite joining the two, and a column map. Each
 * controller creates its view from a UI package whose controls are found by object name. It loads
 * options into the view with events off and saves them back into its model. The composite passes
 * changes between its parts: a new file name refreshes the export view's sheet list and row limit,
 * and a new export file type changes the file's extension. The column map fills a grid from the
 * source's columns and sample rows, guessing date formats and numeric columns. It writes the
 * included rows back as selected source columns and destination columns.
 */
#include "ui/pages/file_dest_controllers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "base/app_folders.h"
#include "base/text_file.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/date_format_matcher.h"
#include "engine/models/source_options.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "sink/excel_export_options.h"
#include "sink/file_dest_options.h"
#include "sink/workbook_sheet_names.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/radio_group.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/user_dialogs.h"
#include "ui/pages/target_folder.h"

namespace {

const QString kOnChange = QStringLiteral("OnChange");
const QString kOnClick = QStringLiteral("OnClick");
const QString kOnEditChange = QStringLiteral("OnEditChange");
// This entry is shown first in the date drop-down, and SaveOptions stores it as an empty format.
const QString kNotADate = QStringLiteral("Not A Date");
// The row limits of one xls sheet and one xlsx sheet; CheckRecordLimit clamps the rows per sheet
// to them.
constexpr int kXlsSheetRows = 65536;
constexpr int kXlsxSheetRows = 1048576;

// The drop-down of the "Date Format" column.
class TDateFormatDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QStringList Formats;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    // The editor lists the current Formats. When SetDateFormats was given no formats, the list is
    // empty and the column is hidden anyway.
    auto* combo = new QComboBox(parent);
    combo->addItems(Formats);
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* combo = static_cast<QComboBox*>(editor);
    const int at = combo->findText(index.data().toString());
    // A cell text that is not in the list selects the first entry, which is "Not A Date" whenever
    // formats exist.
    combo->setCurrentIndex(at < 0 ? 0 : at);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }
};

}  // namespace

// --- packages --------------------------------------------------------------------------------

void TDestFileUIPackage::FindControls(QWidget* owner) {
  // A page without a file edit leaves edtDataFile null. The file view then ignores file name
  // calls, and GetFileName returns an empty string.
  if (FindComponent(owner, QStringLiteral("edtDataFile")))
    edtDataFile = FindControl<TFileNameEdit>(owner, QStringLiteral("edtDataFile"));
  cbbEncoding = FindControl<QComboBox>(owner, QStringLiteral("cbbEncoding"));
}

void TExcelExportUIPackage::FindControls(QWidget* owner) {
  chkNewFile = FindControl<QCheckBox>(owner, QStringLiteral("chkNewFile"));
  cbbSheetName = FindControl<QComboBox>(owner, QStringLiteral("cbbSheetName"));
  btnNewSheet = FindControl<QPushButton>(owner, QStringLiteral("btnNewSheet"));
  edtRecordsPerSheet = FindControl<QSpinBox>(owner, QStringLiteral("edtRecordsPerSheet"));
  if (FindComponent(owner, QStringLiteral("rgSaveType")))
    rgSaveType = FindControl<TRadioGroup>(owner, QStringLiteral("rgSaveType"));
  Presentation.Find(owner);
}

TFileDestUIPackage::TFileDestUIPackage(const QString& destKind)
    : FExport(TakeAs<TUIPackage>(UISessionObjectFactory().NewFileExportUIPackage(destKind),
                                 QStringLiteral("TObject"))) {}

TFileDestUIPackage::~TFileDestUIPackage() = default;

void TFileDestUIPackage::FindControls(QWidget* owner) {
  FFile.FindControls(owner);
  FExport->FindControls(owner);
}

void TFieldMapUIPackage::FindControls(QWidget* owner) {
  if (FindComponent(owner, QStringLiteral("cbMapColumns")))
    cbMapColumns = FindControl<QCheckBox>(owner, QStringLiteral("cbMapColumns"));
  grdFields = FindControl<QTableWidget>(owner, QStringLiteral("grdFields"));
  btnSelectAll = FindControl<QPushButton>(owner, QStringLiteral("btnSelectAll"));
  btnSelectNone = FindControl<QPushButton>(owner, QStringLiteral("btnSelectNone"));
}

// --- file view and controller ---------------------------------------------------------------

TDestFileView::TDestFileView(TDestFileUIPackage& package) : FPackage(package) {
  if (FPackage.edtDataFile)
    BindEvent(FPackage.edtDataFile, kOnChange, [this](QObject* sender) { DoChange(sender); });
  BindEvent(FPackage.cbbEncoding, kOnChange, [this](QObject* sender) { DoChange(sender); });
}

QString TDestFileView::GetFileName() const {
  return FPackage.edtDataFile ? FPackage.edtDataFile->text() : QString();
}

void TDestFileView::SetFileName(const QString& fileName) {
  if (FPackage.edtDataFile) FPackage.edtDataFile->setText(fileName);
}

QString TDestFileView::GetEncoding() const {
  return FPackage.cbbEncoding->currentText();
}

void TDestFileView::SelectEncoding(const QString& encoding) {
  // An encoding that is not in the list leaves the current selection unchanged.
  const int index = FPackage.cbbEncoding->findText(encoding, Qt::MatchExactly);
  if (index >= 0) FPackage.cbbEncoding->setCurrentIndex(index);
}

void TDestFileView::ProposeFileName(const QString& sourceName) {
  if (!FPackage.edtDataFile) return;
  // Example: the source name Orders/"Q*1" becomes Orders_"Q_1", then Orders_Q_1 once the quotes
  // are removed, then orders_q_1. The file name is then the folder, plus orders_q_1, a dot and the
  // edit's default extension.
  QString name = sourceName;
  for (const QChar c : {QLatin1Char('*'), QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char('|')})
    name.replace(c, QLatin1Char('_'));
  name.remove(QLatin1Char('"'));
  name = name.toLower();
  const QString current = FPackage.edtDataFile->text();
  const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
  // The folder of the name in the edit; else the folder of the last target;
  // else the documents folder.
  QString folder = slash >= 0 ? current.left(slash + 1) : LastTargetFolder();
  if (folder.isEmpty()) folder = GetUserDocumentsFolder();
  // The default extension follows the last type given to SetFileType.
  SetFileName(folder + name + QLatin1Char('.') + FPackage.edtDataFile->DefaultExt());
}

void TDestFileView::SetFileType(const QString& type) {
  if (!FPackage.edtDataFile) return;
  const QString lower = type.toLower();
  QString ext;
  // Types are compared in lower case. Only the two Excel types are handled; any other type returns
  // before the extension or the filter is changed.
  if (lower == QStringLiteral("xls (excel)")) {
    ext = QStringLiteral("xls");
    FPackage.edtDataFile->SetFilter(QStringLiteral("Excel file (*.xls)|*.xls"));
  } else if (lower == QStringLiteral("xlsx (excel 2007)")) {
    ext = QStringLiteral("xlsx");
    FPackage.edtDataFile->SetFilter(QStringLiteral("Excel 2007 file (*.xlsx)|*.xlsx"));
  } else {
    return;
  }
  FPackage.edtDataFile->SetDefaultExt(ext);
  const QString name = GetFileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Example: /out/data.xls with the type xlsx becomes /out/data.xlsx. A name with no dot keeps its
  // text, and only the default extension changes.
  if (dot >= 0) SetFileName(name.left(dot + 1) + ext);
}

bool TDestFileView::IsValid() {
  const QString name = GetFileName();
  if (name.isEmpty())
    return Refuse(FPackage.edtDataFile, QStringLiteral("Please input data file name."));
  if (!QFileInfo::exists(name)) {
    // The folder must take a new file; the target itself is first written by
    // the run, so leaving the wizard leaves nothing behind.
    try {
      // Throws on failure; the exception's message is appended to the refusal text.
      CheckFileCanBeCreated(name);
    } catch (const std::exception& error) {
      return Refuse(FPackage.edtDataFile, QStringLiteral("Can not create data file \"") + name +
                                              QStringLiteral("\" : ") + ExceptionMessage(error));
    }
  }
  // The folder is remembered only after the name has passed both checks.
  RememberTargetFolder(QFileInfo(name).absolutePath());
  return true;
}

void TDestFileController::CreateView() {
  FView = std::make_unique<TDestFileView>(
      CheckedDowncast<TDestFileUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
  // A model that has no target file yet takes the name the new view starts with.
  if (FFileOptions && FFileOptions->GetDestFile().isEmpty())
    FFileOptions->SetDestFile(FileView()->GetFileName());
}

void TDestFileController::SetOptions(TDataConvertModel* model) {
  FFileOptions = &CheckedDowncast<TDestFileOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TDestFileController::LoadOptions() {
  if (!FileView() || !FFileOptions) return;
  // The guard is held until return, so both setters below run with events off.
  auto off = EventsOff();
  FileView()->SetFileName(FFileOptions->GetDestFile());
  FileView()->SelectEncoding(FFileOptions->GetEncoding());
}

void TDestFileController::SaveOptions() {
  if (!FileView() || !FFileOptions) return;
  FFileOptions->SetDestFile(FileView()->GetFileName());
  FFileOptions->SetEncoding(FileView()->GetEncoding());
}

// --- export view and controller ----------------------------------------------------------------

TExcelExportView::TExcelExportView(TExcelExportUIPackage& package) : FPackage(package) {
  // New file starts checked. SetFile later enables the box only when the chosen file already
  // exists.
  FPackage.chkNewFile->setChecked(true);
  BindEvent(FPackage.chkNewFile, kOnClick, [this](QObject* sender) { DoChange(sender); });
  BindEvent(FPackage.cbbSheetName, kOnChange, [this](QObject* sender) { DoChange(sender); });
  QObject::connect(FPackage.btnNewSheet, &QPushButton::clicked, FPackage.btnNewSheet,
                   [this] { NewSheet(); });
  QObject::connect(FPackage.edtRecordsPerSheet, &QSpinBox::editingFinished,
                   FPackage.edtRecordsPerSheet, [this] { CheckRecordLimit(); });
  QObject::connect(FPackage.edtRecordsPerSheet, &QSpinBox::valueChanged,
                   FPackage.edtRecordsPerSheet, [this] {
                     // valueChanged fires on every keystroke. While the box has focus, the check
                     // waits for editingFinished, so no message box interrupts typing; changes
                     // made in code, with no focus, are checked at once.
                     if (!FPackage.edtRecordsPerSheet->hasFocus()) CheckRecordLimit();
                   });
}

void TExcelExportView::CheckRecordLimit() {
  QSpinBox* edit = FPackage.edtRecordsPerSheet;
  const QString suffix = QFileInfo(FFileName).suffix();
  // xlsb counts as xlsx here; any other suffix, including none, uses the xls limit. Example: 70000
  // rows for data.xls becomes 65536, and 2000000 for data.xlsx becomes 1048576.
  const bool xlsx = suffix == QStringLiteral("xlsx") || suffix == QStringLiteral("xlsb");
  if (!xlsx && edit->value() > kXlsSheetRows) {
    TUserDialogs::ShowMessage(QStringLiteral("xls file sheet max records 65536."));
    // setValue here fires valueChanged again. The value is now within the limit, so that second
    // check passes without a message.
    edit->setValue(kXlsSheetRows);
  } else if (edit->value() > kXlsxSheetRows) {
    TUserDialogs::ShowMessage(QStringLiteral("xlsx file sheet max records 1048576."));
    edit->setValue(kXlsxSheetRows);
  }
}

void TExcelExportView::SetFile(const QString& fileName) {
  FFileName = fileName;
  const QString suffix = QFileInfo(fileName).suffix();
  const bool xlsx = suffix == QStringLiteral("xlsx") || suffix == QStringLiteral("xlsb");
  // Every file change resets the rows per sheet to that format's maximum; LoadOptions then sets
  // the saved value afterwards.
  FPackage.edtRecordsPerSheet->setValue(xlsx ? kXlsxSheetRows : kXlsSheetRows);
  const bool exists = !fileName.trimmed().isEmpty() && QFileInfo::exists(fileName);
  FPackage.chkNewFile->setEnabled(exists);
  QComboBox* combo = FPackage.cbbSheetName;
  // The typed sheet name survives clearing the list. The blocker keeps the combo's signals quiet
  // while the list is rebuilt.
  const QString text = combo->currentText();
  {
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->setEditText(text);
  }
  if (exists) {
    const QSignalBlocker quiet(combo);
    // Sheet names are read only from a workbook that already exists.
    combo->addItems(WorkbookSheetNames(fileName));
    combo->setEditText(text);
  }
  // When the kept text is empty, a sheet named "Data" is chosen, else the first sheet.
  if (exists && combo->count() > 0 && combo->currentText().isEmpty())
    SelectSheet(QStringLiteral("Data"));
}

void TExcelExportView::SelectSheet(const QString& name) {
  QComboBox* combo = FPackage.cbbSheetName;
  if (combo->count() > 0) {
    const int index = combo->findText(name, Qt::MatchExactly);
    // A name that is not found falls back to the first sheet; setEditText then shows the chosen
    // item's text.
    combo->setCurrentIndex(index >= 0 ? index : 0);
    combo->setEditText(combo->itemText(combo->currentIndex()));
  } else {
    // With an empty list, the name is only placed in the edit, as with the source item name for a
    // workbook not yet written.
    combo->setEditText(name);
  }
}

void TExcelExportView::NewSheet() {
  QString name;
  // Cancelling or entering an empty name adds nothing. Otherwise the name is appended and
  // selected.
  if (!TUserDialogs::Get().InputQuery(QStringLiteral("New Sheet"), QStringLiteral("Sheet Name"),
                                      name) ||
      name.isEmpty())
    return;
  FPackage.cbbSheetName->addItem(name);
  FPackage.cbbSheetName->setCurrentIndex(FPackage.cbbSheetName->count() - 1);
}

QString TExcelExportView::GetSheetName() const {
  return FPackage.cbbSheetName->currentText();
}

bool TExcelExportView::GetReplaceExisting() const {
  return FPackage.chkNewFile->isChecked();
}

void TExcelExportView::SetReplaceExisting(bool replace) {
  FPackage.chkNewFile->setChecked(replace);
}

int TExcelExportView::GetRecordsPerSheet() const {
  return FPackage.edtRecordsPerSheet->value();
}

void TExcelExportView::SetRecordsPerSheet(int records) {
  FPackage.edtRecordsPerSheet->setValue(records);
  CheckRecordLimit();
}

QString TExcelExportView::GetSaveType() const {
  // A page without the radio group always reports "Replace".
  return FPackage.rgSaveType ? FPackage.rgSaveType->ItemText() : QStringLiteral("Replace");
}

void TExcelExportView::SelectSaveType(const QString& saveType) {
  if (!FPackage.rgSaveType) return;
  // An unknown save type gives an index of -1, which is passed on unchanged.
  FPackage.rgSaveType->SetItemIndex(int(FPackage.rgSaveType->Items().indexOf(saveType)));
}

bool TExcelExportView::IsValid() {
  if (GetSheetName().isEmpty())
    return Refuse(FPackage.cbbSheetName, QStringLiteral("choice or input sheet name"));
  return true;
}

void TExcelExportController::CreateView() {
  FView = std::make_unique<TExcelExportView>(
      CheckedDowncast<TExcelExportUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
}

void TExcelExportController::SetOptions(TDataConvertModel* model) {
  FExportOptions =
      &CheckedDowncast<TExcelExportOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TExcelExportController::LoadOptions() {
  if (!ExportView() || !FExportOptions) return;
  auto off = EventsOff();
  // SetFile goes first because it rebuilds the sheet list and resets the row count. The calls
  // after it then set the saved sheet and limit.
  ExportView()->SetFile(FExportOptions->GetDestFile());
  ExportView()->SetReplaceExisting(FExportOptions->GetReplaceExistFile());
  ExportView()->SelectSheet(FExportOptions->GetSheetName());
  // SetRecordsPerSheet also clamps the saved limit to the file format's maximum.
  ExportView()->SetRecordsPerSheet(FExportOptions->GetRecordLimit());
  ExportView()->SelectSaveType(FExportOptions->GetSaveType());
  ExportView()->SetPresentation(FExportOptions->GetPresentation());
}

void TExcelExportController::SaveOptions() {
  if (!ExportView() || !FExportOptions) return;
  // The destination file is not saved here. The file part saves it, and the composite's
  // LoadOptions copies it into these options.
  FExportOptions->SetReplaceExistFile(ExportView()->GetReplaceExisting());
  FExportOptions->SetSheetName(ExportView()->GetSheetName());
  FExportOptions->SetRecordLimit(ExportView()->GetRecordsPerSheet());
  FExportOptions->SetSaveType(ExportView()->GetSaveType());
  // The presentation is written only when the page has its controls, so a page without them keeps
  // the stored one.
  if (ExportView()->HasPresentation())
    FExportOptions->SetPresentation(ExportView()->GetPresentation());
}

// --- the destination composite ------------------------------------------------------------------

TFileDestController::TFileDestController(const QString& destKind)
    : FDestKind(destKind),
      FExportController(TakeAs<TExcelExportController>(
          UISessionObjectFactory().NewFileExportController(destKind), QStringLiteral("TObject"))) {
  FSubControllers = {&FFileController, FExportController.get()};
  // Each part's changes go through a composite handler, which updates the other part before
  // reporting the change through ViewChanged.
  FFileController.SetOnChange([this](QObject* sender) { FileChanged(sender); });
  FExportController->SetOnChange([this](QObject* sender) { ExportChanged(sender); });
}

TFileDestController::~TFileDestController() = default;

void TFileDestController::SetOptions(TDataConvertModel* model) {
  // The composite's options hold one options object for each part, and each part below is given
  // its own.
  FFileDestOptions = &CheckedDowncast<TFileDestOptions>(model, QStringLiteral("TDataConvertModel"));
  TDestController::SetOptions(model);
  FFileController.SetOptions(&FFileDestOptions->DestFileOptions());
  FExportController->SetOptions(&FFileDestOptions->ExcelExportOptions());
}

void TFileDestController::LoadOptions() {
  // Only copies the file part's target into the export options, so the export part sees the same
  // file. The views themselves are not loaded here.
  if (FFileDestOptions)
    FFileDestOptions->ExcelExportOptions().SetDestFile(
        FFileDestOptions->DestFileOptions().GetDestFile());
}

void TFileDestController::InitUIForSubControllers() {
  auto& package = CheckedDowncast<TFileDestUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FFileController.InitUI(&package.File());
  FExportController->InitUI(&package.Export());
}

void TFileDestController::FileChanged(QObject* sender) {
  // Either view may not exist yet; in that case the sheet list is not refreshed, but the change is
  // still reported.
  if (FFileController.FileView() && FExportController->ExportView())
    FExportController->ExportView()->SetFile(FFileController.FileView()->GetFileName());
  ViewChanged(sender);
}

void TFileDestController::ExportChanged(QObject* sender) {
  const QString type = FExportController->FileType();
  // An empty file type from the export part leaves the file name and filter as they are.
  if (!type.isEmpty() && FFileController.FileView()) FFileController.FileView()->SetFileType(type);
  ViewChanged(sender);
}

void TFileDestController::SourceChanged(TSourceOptions& source) {
  TDestFileView* fileView = FFileController.FileView();
  TExcelExportView* exportView = FExportController->ExportView();
  if (!fileView || !exportView) return;
  // The same source again (Back and Next): the file and sheet the user set stay.
  if (FProposed && source.GetItemName() == FProposedFor) return;
  // The file name is proposed first, so the export view reads sheets from the proposed file; then
  // the sheet is named after the source item.
  FProposed = true;
  FProposedFor = source.GetItemName();
  fileView->ProposeFileName(source.GetItemName());
  exportView->SetFile(fileView->GetFileName());
  exportView->SelectSheet(source.GetItemName());
}

void TFileDestController::SourceLoaded(TSourceOptions& source) {
  // A loaded session marks its source as already proposed. The first SourceChanged for that same
  // item then keeps the loaded file and sheet.
  FProposed = true;
  FProposedFor = source.GetItemName();
}

void TFileDestController::ViewOutput() {
  if (!FFileDestOptions) return;
  const QString file = FFileDestOptions->DestFileOptions().GetDestFile();
  // An empty target opens nothing.
  if (!file.isEmpty()) OpenDocumentOrSay(file);
}

// --- column map --------------------------------------------------------------------------------

TFileColumnMapView::TFileColumnMapView(TFieldMapUIPackage& package) : FPackage(package) {
  QTableWidget* grid = FPackage.grdFields;
  // A design with more than kFieldNumeric columns has the IsNumeric column. The grid is then set
  // to exactly six columns, and otherwise to five.
  const bool numeric = grid->columnCount() > kFieldNumeric;
  grid->setColumnCount(numeric ? 6 : 5);
  QStringList headers = {QStringLiteral("Include"), QStringLiteral("Source Column"),
                         QStringLiteral("Destination Column"), QStringLiteral("Date Format"),
                         QStringLiteral("NullIf")};
  if (numeric) headers.append(QStringLiteral("IsNumeric"));
  grid->setHorizontalHeaderLabels(headers);
  // Each column as wide as its design asks and its heading needs; "Source
  // Column" and "Destination Column" share what is left, growing with the
  // window. The set page's sixth column leaves less room, so there the
  // headings wrap onto two lines and only their longest word needs to fit.
  QHeaderView* header = grid->horizontalHeader();
  const QFontMetrics metrics(header->font());
  if (numeric) {
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Room for two lines of heading text plus 8 pixels of padding.
    header->setFixedHeight(2 * metrics.lineSpacing() + 8);
  }
  // A column's width is the larger of its design width and its widest heading part plus 8 pixels.
  // In the six-column layout each word of a heading counts on its own, so "Destination Column"
  // needs only the width of "Destination" plus 8 there, but the whole heading otherwise.
  const auto fit = [&](int column, int design) {
    int need = 0;
    for (const QString& part :
         numeric ? headers.at(column).split(QLatin1Char(' ')) : QStringList{headers.at(column)})
      need = std::max(need, metrics.horizontalAdvance(part) + 8);
    grid->setColumnWidth(column, std::max(design, need));
  };
  fit(kFieldInclude, 40);
  fit(kFieldDest, numeric ? 104 : 100);
  fit(kFieldDateFormat, numeric ? 84 : 100);
  fit(kFieldNullIf, numeric ? 40 : 60);
  if (numeric) fit(kFieldNumeric, 60);
  // With the last section no longer stretching, only the two name columns take up the spare width.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(kFieldSource, QHeaderView::Stretch);
  header->setSectionResizeMode(kFieldDest, QHeaderView::Stretch);
  // The grid becomes the delegate's parent. SetDateFormats later fetches the delegate back by
  // column and casts it.
  grid->setItemDelegateForColumn(kFieldDateFormat, new TDateFormatDelegate(grid));
  if (FPackage.cbMapColumns) {
    // toggled reports only later changes, so the current state is also applied once below.
    QObject::connect(FPackage.cbMapColumns, &QCheckBox::toggled, grid, [this](bool checked) {
      FPackage.grdFields->setVisible(checked);
      FPackage.btnSelectAll->setVisible(checked);
      FPackage.btnSelectNone->setVisible(checked);
    });
    grid->setVisible(FPackage.cbMapColumns->isChecked());
    FPackage.btnSelectAll->setVisible(FPackage.cbMapColumns->isChecked());
    FPackage.btnSelectNone->setVisible(FPackage.cbMapColumns->isChecked());
  }
  QObject::connect(FPackage.btnSelectAll, &QPushButton::clicked, grid, [this] {
    SetAllIncluded(true);
    // SetAllIncluded sets the check states directly, so the change is reported once for each
    // button press.
    DoChange(FPackage.btnSelectAll);
  });
  QObject::connect(FPackage.btnSelectNone, &QPushButton::clicked, grid, [this] {
    SetAllIncluded(false);
    DoChange(FPackage.btnSelectNone);
  });
}

int TFileColumnMapView::RowCount() const {
  return FPackage.grdFields->rowCount();
}

void TFileColumnMapView::SetRowCount(int rows) {
  QTableWidget* grid = FPackage.grdFields;
  grid->setRowCount(rows);
  // Only empty cells get new items, so growing the grid keeps the content of existing rows.
  // Include and numeric cells are check boxes, source names cannot be edited, and the other cells
  // keep the item's default, editable flags.
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < grid->columnCount(); ++column) {
      if (grid->item(row, column)) continue;
      auto* item = new QTableWidgetItem();
      // In a five-column grid, the loop never reaches kFieldNumeric, so only the include cell
      // becomes a check box.
      if (column == kFieldInclude || column == kFieldNumeric) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
      } else if (column == kFieldSource) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      }
      grid->setItem(row, column, item);
    }
}

bool TFileColumnMapView::IsIncluded(int row) const {
  const QTableWidgetItem* item = FPackage.grdFields->item(row, kFieldInclude);
  return item && item->checkState() == Qt::Checked;
}

void TFileColumnMapView::SetIncluded(int row, bool included) {
  if (QTableWidgetItem* item = FPackage.grdFields->item(row, kFieldInclude))
    item->setCheckState(included ? Qt::Checked : Qt::Unchecked);
}

QString TFileColumnMapView::Text(int row, TFieldMapColumn column) const {
  const QTableWidgetItem* item = FPackage.grdFields->item(row, column);
  if (!item) return QString();
  // The numeric column is a check box, exchanged as "1" when checked and as an empty string
  // otherwise.
  if (column == kFieldNumeric)
    return item->checkState() == Qt::Checked ? QStringLiteral("1") : QString();
  return item->text();
}

void TFileColumnMapView::SetText(int row, TFieldMapColumn column, const QString& text) {
  QTableWidgetItem* item = FPackage.grdFields->item(row, column);
  if (!item) return;
  if (column == kFieldNumeric)
    item->setCheckState(text.isEmpty() ? Qt::Unchecked : Qt::Checked);
  else
    item->setText(text);
}

void TFileColumnMapView::SetAllIncluded(bool included) {
  for (int row = 0; row < RowCount(); ++row) SetIncluded(row, included);
}

void TFileColumnMapView::SetDateFormats(const QStringList& formats) {
  QTableWidget* grid = FPackage.grdFields;
  auto* delegate = static_cast<TDateFormatDelegate*>(grid->itemDelegateForColumn(kFieldDateFormat));
  // A non-empty list gets "Not A Date" first, so a cell can be set back to no format.
  delegate->Formats = formats.isEmpty() ? QStringList() : QStringList{kNotADate} + formats;
  // The two name columns share the room of a hidden one.
  grid->setColumnHidden(kFieldDateFormat, formats.isEmpty());
}

bool TFileColumnMapView::MapColumns() const {
  // A page without the switch always counts as mapping.
  return !FPackage.cbMapColumns || FPackage.cbMapColumns->isChecked();
}

void TFileColumnMapView::SetMapColumns(bool map) {
  if (FPackage.cbMapColumns) FPackage.cbMapColumns->setChecked(map);
}

bool TFileColumnMapView::IsValid() {
  if (!MapColumns()) return true;
  QList<int> included;
  for (int row = 0; row < RowCount(); ++row)
    if (IsIncluded(row)) included.append(row);
  if (included.isEmpty())
    return Refuse(FPackage.grdFields, QStringLiteral("please select table fields."));
  // The destination names of included rows are compared pairwise, and the later row of the first
  // equal pair found is selected. Example: rows 2 and 5 both named id give "field #5 should not
  // same as field #2", counting rows from 1.
  for (int i = 1; i < included.size(); ++i)
    for (int j = 0; j < i; ++j)
      if (Text(included[i], kFieldDest) == Text(included[j], kFieldDest)) {
        FPackage.grdFields->setCurrentCell(included[i], kFieldDest);
        return Refuse(FPackage.grdFields, QStringLiteral("field #%1 should not same as field #%2 "
                                                         "please change it.")
                                              .arg(included[i] + 1)
                                              .arg(included[j] + 1));
      }
  return true;
}

TFileColumnMapView* TFileColumnMapController::MapView() const {
  return static_cast<TFileColumnMapView*>(FView.get());
}

void TFileColumnMapController::CreateView() {
  FView = std::make_unique<TFileColumnMapView>(
      CheckedDowncast<TFieldMapUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
  RefreshDateFormats();
  FillFromSource();
}

QString TFileColumnMapController::CleanColumnName(const QString& name) {
  QString clean = name;
  for (const QChar c : {QLatin1Char('.'), QLatin1Char(':'), QLatin1Char('\\')})
    clean.replace(c, QLatin1Char('_'));
  return clean;
}

QString TFileColumnMapController::GuessDateFormat(int column) const {
  // Without source options, destination options and a matcher, no format is guessed.
  if (!FSourceOptions || !FDestOptions || !FDestOptions->DateFormatMatcher()) return QString();
  const QString guess =
      FDestOptions->DateFormatMatcher()->GuessDateFormat(FSourceOptions->GetSampleRows(), column);
  // A guess the matcher cannot name, any guess containing EXCEL, and the patterns yyyymm and
  // yymmdd are all left blank.
  if (guess == QStringLiteral("CANNOT DETECT") || guess.contains(QStringLiteral("EXCEL")) ||
      guess == QStringLiteral("yyyymm") || guess == QStringLiteral("yymmdd"))
    return QString();
  return guess;
}

bool TFileColumnMapController::GuessNumeric(int column) const {
  if (!FSourceOptions) return false;
  bool any = false;
  // A column is numeric only if every sample that is not blank or N/A parses as a number, either
  // in the system locale or in C form. Example: "12a" fails the column, and a column with only
  // blank samples gives false.
  for (const QStringList& row : FSourceOptions->GetSampleRows()) {
    const QString value = row.value(column).trimmed();
    if (value.isEmpty() || value.toUpper() == QStringLiteral("N/A")) continue;
    bool number = false;
    QLocale::system().toDouble(value, &number);
    if (!number) value.toDouble(&number);
    if (!number) return false;
    any = true;
  }
  return any;
}

void TFileColumnMapController::RefreshDateFormats() {
  if (!MapView()) return;
  const TDateFormatMatcher* matcher = FDestOptions ? FDestOptions->DateFormatMatcher() : nullptr;
  MapView()->SetDateFormats(matcher ? matcher->KnownFormats() : QStringList());
}

void TFileColumnMapController::FillFromSource() {
  TFileColumnMapView* view = MapView();
  if (!view) return;
  const QStringList columns = FSourceOptions ? FSourceOptions->GetColumnNames() : QStringList();
  // Emptying the grid first makes SetRowCount create fresh items, which drops the previous map's
  // content.
  view->Package().grdFields->setRowCount(0);
  view->SetRowCount(int(columns.size()));
  for (int row = 0; row < columns.size(); ++row) {
    const QString& name = columns.at(row);
    view->SetIncluded(row, true);
    view->SetText(row, kFieldSource, name);
    // A blank source name becomes Column_ followed by its position from 1. Other names have '.',
    // ':' and '\' replaced by '_'.
    view->SetText(
        row, kFieldDest,
        name.isEmpty() ? QStringLiteral("Column_%1").arg(row + 1) : CleanColumnName(name));
    view->SetText(row, kFieldNullIf, QStringLiteral("NULL"));
    view->SetText(row, kFieldDateFormat, GuessDateFormat(row));
    view->SetText(row, kFieldNumeric, GuessNumeric(row) ? QStringLiteral("1") : QString());
  }
}

void TFileColumnMapController::SourceChanged() {
  // The same columns again (Back and Next over the same table): the map keeps
  // what the user set in it.
  if (TFileColumnMapView* view = MapView(); view && FSourceOptions && view->RowCount() > 0) {
    QStringList shown;
    for (int row = 0; row < view->RowCount(); ++row) shown << view->Text(row, kFieldSource);
    if (shown == FSourceOptions->GetColumnNames()) return;
  }
  FillFromSource();
}

void TFileColumnMapController::DestChanged() {
  TFileColumnMapView* view = MapView();
  if (!view) return;
  // When the destination changes, only the date formats are guessed again; other cells keep the
  // user's edits.
  RefreshDateFormats();
  for (int row = 0; row < view->RowCount(); ++row)
    view->SetText(row, kFieldDateFormat, GuessDateFormat(row));
}

bool TFileColumnMapController::DoValidate() {
  return true;
}

void TFileColumnMapController::SaveOptions() {
  TFileColumnMapView* view = MapView();
  if (!view || !FSourceOptions || !FDestOptions) return;
  FSourceOptions->SetMapColumns(view->MapColumns());
  // With mapping off, the earlier selection and destination columns stay as they were stored.
  if (!view->MapColumns()) return;
  FSourceOptions->ClearSelection();
  FDestOptions->ClearColumns();
  for (int row = 0; row < view->RowCount(); ++row) {
    if (!view->IsIncluded(row)) continue;
    // row is the source column's position, since FillFromSource lists the source columns in order.
    FSourceOptions->SelectColumn(row, view->Text(row, kFieldSource));
    QString format = view->Text(row, kFieldDateFormat);
    // "Not A Date" is stored as an empty format.
    if (format == kNotADate) format.clear();
    FDestOptions->AddColumn(view->Text(row, kFieldDest), format, view->Text(row, kFieldNullIf),
                            !view->Text(row, kFieldNumeric).isEmpty());
  }
}

void TFileColumnMapController::LoadOptions() {
  TFileColumnMapView* view = MapView();
  if (!view || !FSourceOptions || !FDestOptions) return;
  auto off = EventsOff();
  view->SetMapColumns(FSourceOptions->GetMapColumns());
  // A page without the switch always maps: a session saved without a mapping
  // shows every column of the source.
  if (!view->MapColumns() || !FSourceOptions->GetMapColumns()) {
    FillFromSource();
    return;
  }
  // The grid starts from the source's columns, and the saved selection and destination settings
  // are laid over them.
  FillFromSource();
  const QStringList selection = FSourceOptions->GetSelectedColumnNames();
  const QStringList& destNames = FDestOptions->GetColumnNames();
  // When fewer destination names were saved than there are rows, names go to the included rows in
  // order; otherwise a row's position in the selection picks its name. Example: selection b and d,
  // rows a, b, c and d, and two names: b gets the first name and d the second.
  const bool shortList = destNames.size() < view->RowCount();
  int included = 0;
  for (int row = 0; row < view->RowCount(); ++row) {
    const QString source = view->Text(row, kFieldSource);
    // An empty selection includes every row.
    if (!selection.isEmpty() && !selection.contains(source)) {
      view->SetIncluded(row, false);
      view->SetText(row, kFieldDest, QString());
      continue;
    }
    view->SetIncluded(row, true);
    const int at = shortList || selection.isEmpty() ? included : int(selection.indexOf(source));
    ++included;
    // An included row with no saved name keeps the defaults from FillFromSource.
    if (destNames.isEmpty() || at < 0 || at >= destNames.size()) continue;
    const QString& dest = destNames.at(at);
    view->SetText(row, kFieldDest, dest);
    view->SetText(row, kFieldDateFormat, FDestOptions->GetDateFormats().Value(dest));
    view->SetText(row, kFieldNullIf, FDestOptions->GetNullIfValues().Value(dest));
    view->SetText(
        row, kFieldNumeric,
        FDestOptions->GetNumericColumns().contains(dest) ? QStringLiteral("1") : QString());
  }
}
