#include "sink/direct_excel_writer.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/exception.h"
#include "engine/io/field_type.h"
#include "sink/sheet_name_rules.h"
#include "workbook/cell_styles.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/workbook_file.h"
#include "workbook/xls/sheet_spool.h"
#include "workbook/xlsx/sheet_spool.h"

namespace {

// Rows measured for the column widths, after the header, and the widest column.
constexpr int kMeasuredRows = 1000;
constexpr int kMaxColumnWidth = 60;
// Rows stored between two hand-overs to the spool: one block of the cell store.
constexpr int kSpoolRows = 256;

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

QString FromView(const std::u16string& text) {
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

}  // namespace

TDirectExcelWriter::TDirectExcelWriter() = default;

TDirectExcelWriter::~TDirectExcelWriter() = default;

void TDirectExcelWriter::InitBySourceTableStruct(const TTableStruct& tableStruct) {
  TExcelWriter::InitBySourceTableStruct(tableStruct);
  // Items of an append run bring their own structure after BeforeWork.
  if (FWorkbook) RefreshColumnKinds();
}

void TDirectExcelWriter::ExpectRecords(int count) {
  if (!FWorkbook || count <= 0) return;
  uint64_t textColumns = 0;
  for (qsizetype i = 0; i < FColumnNames.size(); ++i)
    if (!FHasFieldTypes || size_t(i) >= FColumnKinds.size() ||
        FColumnKinds[size_t(i)] == TColumnKind::Text)
      ++textColumns;
  // Room for every text cell to hold a text of its own would mostly go unused.
  // While the cells are held, the index is small beside them: it is sized so
  // that it does not regrow as long as at least one text in five repeats an
  // earlier one. When the rows are streamed the index is most of what stays,
  // so it is sized for half the text cells: no regrow as long as one text in
  // two repeats an earlier one. Past that it grows by half at a time, and a
  // regrow never holds the old and the new index at once.
  workbook::TXc12DataSST& sst = FWorkbook->SST();
  const uint64_t share = FSpool || FXlsSpool ? uint64_t(count) * textColumns / 2
                                             : uint64_t(count) * textColumns * 4 / 5;
  const uint64_t entries = sst.Count() + share;
  sst.Reserve(uint32_t(std::min<uint64_t>(entries, UINT32_MAX)));
}

void TDirectExcelWriter::PrepareRecord(const QString* texts, const TValueClass* classes,
                                       int count) {
  if (!FWorkbook) return;
  // The shared-string lookups of the row's texts are what waits for memory
  // most (a table of many distinct texts outgrows the caches): started
  // together, they overlap.
  const workbook::TXc12DataSST& sst = FWorkbook->SST();
  for (int i = 0; i < count; ++i) {
    const TValueClass valueClass = classes[i];
    const bool text =
        valueClass == TValueClass::Text || (valueClass == TValueClass::ByType &&
                                            (!FHasFieldTypes || size_t(i) >= FColumnKinds.size() ||
                                             FColumnKinds[size_t(i)] == TColumnKind::Text));
    if (text && !texts[i].isEmpty()) sst.Prefetch(View(texts[i]));
  }
}

void TDirectExcelWriter::RefreshColumnKinds() {
  FHasFieldTypes = !FFieldTypes.isEmpty();
  FColumnKinds.assign(size_t(FSourceColumnNames.size()), TColumnKind::Text);
  if (!FHasFieldTypes) return;
  const bool typed = FPresentation.TypedCells;
  // By position: a result may hold one column name twice with two types.
  for (qsizetype i = 0; i < FSourceColumnNames.size() && i < FSourceFieldTypes.size(); ++i) {
    const TFieldType type = FSourceFieldTypes.at(i);
    TColumnKind& kind = FColumnKinds[size_t(i)];
    if (IsNumericFieldType(type))
      kind = TColumnKind::Number;
    else if (typed && type == ftDate)
      kind = TColumnKind::Date;
    else if (typed && type == ftTime)
      kind = TColumnKind::Time;
    else if (typed && IsDateTimeFieldType(type))
      kind = TColumnKind::DateTime;
    else if (typed && type == ftBoolean)
      kind = TColumnKind::Boolean;
  }
}

void TDirectExcelWriter::OpenWorkbook() {
  FWorkbook = std::make_unique<workbook::TXLSWorkbook>();
  FWorkbook->DirectRead = false;
  FWorkbook->DirectWrite = false;
  FWorkbook->SetFilename(QFile::encodeName(FFileName).toStdString());
  SetWorkbookVersion(*FWorkbook,
                     IsXlsxFileName(FFileName) ? workbook::xvExcel2007 : workbook::xvExcel97);
  FSpool.reset();
  if (FIsNewFile && IsXlsxFileName(FFileName))
    FSpool = std::make_unique<workbook::TXlsxSheetSpool>(FWorkbook->Filename());
  FXlsSpool.reset();
  if (FIsNewFile && !IsXlsxFileName(FFileName))
    FXlsSpool = std::make_unique<workbook::TXlsSheetSpool>(FWorkbook->Filename());
  if (!FIsNewFile) {
    ReadWorkbookFile(*FWorkbook);
    // Stop before anything is stored when writing the file back would lose
    // part of it.
    CheckWorkbookWritable(*FWorkbook);
  }
  FSheet = nullptr;
  FReplacedPosition = -1;
  FHeaderFormat = -1;
  for (auto& formats : FDateTimeFormats)
    for (int& format : formats) format = -1;
  FPresentedSheets.clear();
  FAppendedSheets.clear();
  FWidths.assign(size_t(FColumnNames.size()), 0);
  FMeasuredRows = 0;
  FRowNotes = {};
  RefreshColumnKinds();
}

void TDirectExcelWriter::CloseWorkbook() {
  if (!FWorkbook) return;
  // Released even when writing fails: the target keeps its former content.
  SpoolRows();
  std::unique_ptr<workbook::TXLSWorkbook> book = std::move(FWorkbook);
  std::unique_ptr<workbook::TXlsxSheetSpool> spool = std::move(FSpool);
  std::unique_ptr<workbook::TXlsSheetSpool> xlsSpool = std::move(FXlsSpool);
  FSheet = nullptr;
  if (spool) spool->Finish();
  if (xlsSpool) xlsSpool->Finish();
  // The spool (and its temporary file) stays until the write is over.
  FSpool = std::move(spool);
  FXlsSpool = std::move(xlsSpool);
  try {
    PresentSheets(*book);
    if (FXlsSpool)
      WriteWorkbookFile(*book, *FXlsSpool);
    else
      WriteWorkbookFile(*book, FSpool.get());
  } catch (...) {
    FSpool.reset();
    FXlsSpool.reset();
    throw;
  }
  FSpool.reset();
  FXlsSpool.reset();
}

void TDirectExcelWriter::SpoolRows() {
  if (FSpool && FSheet) FSpool->Take(*FSheet);
  if (FXlsSpool && FSheet) FXlsSpool->Take(*FSheet);
}

int TDirectExcelWriter::LastRowOf(workbook::TXLSWorksheet& sheet) const {
  int last = sheet.CalculateDimension().LastRow;
  if (FSpool) last = std::max(last, FSpool->Dimension(sheet).LastRow);
  if (FXlsSpool) last = std::max(last, FXlsSpool->Dimension(sheet).LastRow);
  return last;
}

void TDirectExcelWriter::PresentSheets(workbook::TXLSWorkbook& book) {
  // A filter over the rows of a sheet the rows were appended to takes them in.
  for (const QString& name : FAppendedSheets) {
    workbook::TXLSWorksheet* sheet = book.SheetByName(View(name));
    if (!sheet || sheet->AutoFilter.IsEmpty()) continue;
    sheet->AutoFilter.LastRow = std::max(sheet->AutoFilter.LastRow, LastRowOf(*sheet));
  }
  const TWorkbookPresentation& p = FPresentation;
  if (!p.FreezeHeader && !p.AutoFilter && !p.ColumnWidths) return;
  const int columns = int(FColumnNames.size());
  std::vector<workbook::TXLSColumnInfo> widths;
  if (p.ColumnWidths)
    for (int i = 0; i < columns; ++i) {
      if (size_t(i) >= FWidths.size() || FWidths[size_t(i)] <= 0) continue;
      workbook::TXLSColumnInfo info;
      info.First = info.Last = i;
      info.Width = std::min(FWidths[size_t(i)], kMaxColumnWidth);
      info.CustomWidth = true;
      widths.push_back(info);
    }
  for (const QString& name : FPresentedSheets) {
    workbook::TXLSWorksheet* found = book.SheetByName(View(name));
    if (!found) continue;
    workbook::TXLSWorksheet& sheet = *found;
    if (p.FreezeHeader) sheet.FrozenRows = 1;
    if (p.AutoFilter && columns > 0) {
      const int lastRow = std::max(0, LastRowOf(sheet));
      sheet.AutoFilter = {0, lastRow, 0, columns - 1};
    }
    if (p.ColumnWidths) sheet.Columns = widths;
  }
}

int TDirectExcelWriter::SheetCount() {
  return FWorkbook ? FWorkbook->SheetCount() : 0;
}

bool TDirectExcelWriter::HasSheet(const QString& name) {
  if (!FWorkbook) return false;
  RefreshSheetNames();
  return IndexOfSheetName(name) >= 0;
}

void TDirectExcelWriter::RefreshSheetNames() {
  FSheetNames.clear();
  for (int i = 0; i < FWorkbook->SheetCount(); ++i)
    FSheetNames.append(FromView(FWorkbook->Sheet(i).Name()));
}

int TDirectExcelWriter::IndexOfSheetName(const QString& name) const {
  for (qsizetype i = 0; i < FSheetNames.size(); ++i)
    if (FSheetNames.at(i).compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void TDirectExcelWriter::ContinueExistingSheet() {
  RefreshSheetNames();
  const int index = IndexOfSheetName(FSheetName);
  if (index < 0) {
    AddSheet();
    return;
  }
  FRowIndex = LastRowOf(FWorkbook->Sheet(index)) + 1;
  FAppendedSheets.append(FSheetName);
}

void TDirectExcelWriter::DeleteSheetIfExists() {
  RefreshSheetNames();
  const int index = IndexOfSheetName(FSheetName);
  if (index < 0) return;
  SpoolRows();
  FSheet = nullptr;
  if (FSpool) FSpool->Forget(FWorkbook->Sheet(index));
  if (FXlsSpool) FXlsSpool->Forget(FWorkbook->Sheet(index));
  FWorkbook->DeleteSheets(index, 1);
  FReplacedPosition = index;
  RefreshSheetNames();
}

void TDirectExcelWriter::AddSheet() {
  RefreshSheetNames();
  const int count = FWorkbook->SheetCount();
  const int position =
      FReplacedPosition >= 0 && FReplacedPosition <= count ? FReplacedPosition : count;
  FReplacedPosition = -1;
  FWorkbook->InsertSheets(position, 1);
  FWorkbook->Sheet(position).SetName(View(FSheetName));
  RefreshSheetNames();
  FRowIndex = 0;
  FPresentedSheets.append(FSheetName);
}

void TDirectExcelWriter::ClearSheets() {
  FSheet = nullptr;
  for (int i = FWorkbook->SheetCount() - 1; i >= 0; --i) {
    if (FSpool) FSpool->Forget(FWorkbook->Sheet(i));
    if (FXlsSpool) FXlsSpool->Forget(FWorkbook->Sheet(i));
    FWorkbook->DeleteSheets(i, 1);
  }
  FSheetNames.clear();
}

void TDirectExcelWriter::SelectSheet() {
  FSheetIndex = IndexOfSheetName(FSheetName);
  if (FSheetIndex < 0) throw Exception(QStringLiteral("Can not find sheet: ") + FSheetName);
  SpoolRows();
  FSheet = &FWorkbook->Sheet(FSheetIndex);
  if (FRowIndex == 0) WriteHeader();
}

void TDirectExcelWriter::WriteHeader() {
  int format = -1;
  if (FPresentation.HeaderStyle) {
    if (FHeaderFormat < 0) {
      workbook::TCellStyle style;
      style.Bold = style.Fill = style.BottomBorder = true;
      FHeaderFormat = workbook::AddCellStyle(*FWorkbook, style);
    }
    format = FHeaderFormat;
  }
  // The filter button covers the header's last characters.
  const int button = FPresentation.AutoFilter ? 2 : 0;
  for (qsizetype i = 0; i < FColumnNames.size(); ++i) {
    FSheet->SetText(int(i), 0, View(FColumnNames.at(i)), format);
    if (FPresentation.ColumnWidths) Measure(int(i), CharacterCount(FColumnNames.at(i)) + button);
  }
  FRowIndex = 1;
}

void TDirectExcelWriter::EndRow() {
  // Only complete rows reach the spool: a row whose cells are being set is
  // handed over no earlier than here, and one that was not written is
  // removed (DiscardRow) before another row is set or the sheet is spooled.
  if ((FSpool || FXlsSpool) && (FRowIndex + 1) % kSpoolRows == 0) SpoolRows();
  if (FPresentation.ColumnWidths && FMeasuredRows < kMeasuredRows) ++FMeasuredRows;
  FNotes.CutTexts += FRowNotes.CutTexts;
  FNotes.NumbersAsText += FRowNotes.NumbersAsText;
  FNotes.RoundedNumbers += FRowNotes.RoundedNumbers;
  FNotes.TextsInNumberColumns += FRowNotes.TextsInNumberColumns;
  FNotes.NonFinite += FRowNotes.NonFinite;
  FRowNotes = {};
}

void TDirectExcelWriter::DiscardRow() {
  // The widths measured on the row stay: a column at most a little wider.
  if (FSheet) FSheet->ClearRow(FRowIndex);
  FRowNotes = {};
}

void TDirectExcelWriter::Measure(int column, int characters) {
  if (size_t(column) >= FWidths.size()) FWidths.resize(size_t(column) + 1, 0);
  int& width = FWidths[size_t(column)];
  if (characters > width) width = characters;
}

void TDirectExcelWriter::WriteCell(int column, const QString& text, TValueClass valueClass) {
  const TColumnKind kind = FHasFieldTypes && size_t(column) < FColumnKinds.size()
                               ? FColumnKinds[size_t(column)]
                               : TColumnKind::Text;
  if (valueClass == TValueClass::Null) {
    // Without typed cells a NULL stays what it always was: no number, an
    // empty text.
    if (FPresentation.TypedCells || kind == TColumnKind::Number) return;
    WriteTextCell(column, text);
    return;
  }
  if (valueClass == TValueClass::Number ||
      (kind == TColumnKind::Number && valueClass == TValueClass::ByType)) {
    WriteNumberCell(column, text);
    return;
  }
  if (kind == TColumnKind::Number) {
    ++FRowNotes.TextsInNumberColumns;
  } else if (kind != TColumnKind::Text && WriteTypedCell(column, text, kind)) {
    return;
  }
  WriteTextCell(column, text);
}

void TDirectExcelWriter::WriteNumberCell(int column, const QString& text) {
  // An empty text holds no number: the cell stays empty, as for a NULL.
  if (text.isEmpty()) return;
  double value = 0;
  switch (NumberFateOf(text, FNumberParser, FPresentation.LongNumbersAsText, value)) {
    case TNumberFate::Rounded:
      ++FRowNotes.RoundedNumbers;
      [[fallthrough]];
    case TNumberFate::Number:
      FSheet->SetNumber(column, FRowIndex, value);
      if (FPresentation.ColumnWidths && FMeasuredRows < kMeasuredRows)
        Measure(column, CharacterCount(text));
      return;
    case TNumberFate::KeptAsText:
      ++FRowNotes.NumbersAsText;
      break;
    case TNumberFate::NonFinite:
      ++FRowNotes.NonFinite;
      break;
    case TNumberFate::NotANumber:
      ++FRowNotes.TextsInNumberColumns;
      break;
  }
  WriteTextCell(column, text);
}

void TDirectExcelWriter::WriteTextCell(int column, const QString& text) {
  if (size_t(text.size()) > workbook::TXLSWorksheet::kMaxTextLength) ++FRowNotes.CutTexts;
  FSheet->SetText(column, FRowIndex, View(text));
  if (FPresentation.ColumnWidths && FMeasuredRows < kMeasuredRows)
    Measure(column, CharacterCount(text));
}

bool TDirectExcelWriter::WriteTypedCell(int column, const QString& text, TColumnKind kind) {
  const bool measure = FPresentation.ColumnWidths && FMeasuredRows < kMeasuredRows;
  if (kind == TColumnKind::Boolean) {
    bool value = false;
    if (!ParseBooleanText(text, value)) return false;
    FSheet->SetBoolean(column, FRowIndex, value);
    if (measure) Measure(column, value ? 4 : 5);
    return true;
  }
  const TDateTimeKind dateKind = kind == TColumnKind::Date   ? TDateTimeKind::Date
                                 : kind == TColumnKind::Time ? TDateTimeKind::Time
                                                             : TDateTimeKind::DateTime;
  TDateTimeSerial value;
  if (!ParseDateTimeText(text, dateKind, FWorkbook->Settings().Date1904, value)) return false;
  const int digits = std::min(value.FractionDigits, 3);
  FSheet->SetNumber(column, FRowIndex, value.Serial, DateTimeFormat(kind, digits));
  if (measure) {
    static const int lengths[] = {10, 8, 19};
    const int index = kind == TColumnKind::Date ? 0 : kind == TColumnKind::Time ? 1 : 2;
    Measure(column, lengths[index] + (digits > 0 ? digits + 1 : 0));
  }
  return true;
}

int TDirectExcelWriter::DateTimeFormat(TColumnKind kind, int fractionDigits) {
  const int index = kind == TColumnKind::Date ? 0 : kind == TColumnKind::Time ? 1 : 2;
  int& format = FDateTimeFormats[index][fractionDigits];
  if (format >= 0) return format;
  static const char* const codes[] = {"yyyy-mm-dd", "hh:mm:ss", "yyyy-mm-dd hh:mm:ss"};
  workbook::TCellStyle style;
  style.NumberFormat = codes[index];
  if (kind != TColumnKind::Date && fractionDigits > 0) {
    style.NumberFormat += '.';
    style.NumberFormat.append(size_t(fractionDigits), '0');
  }
  format = workbook::AddCellStyle(*FWorkbook, style);
  return format;
}

QString TDirectExcelWriter::TakeDataNotes() {
  QStringList parts;
  const auto count = [&parts](qint64 n, const char* one, const char* many) {
    if (n > 0)
      parts.append(QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many));
  };
  count(FNotes.CutTexts, "text cut to 32,767 characters", "texts cut to 32,767 characters");
  count(FNotes.NumbersAsText, "number kept as text", "numbers kept as text");
  count(FNotes.RoundedNumbers, "number rounded to the nearest double",
        "numbers rounded to the nearest double");
  count(FNotes.TextsInNumberColumns, "text in a number column kept as text",
        "texts in number columns kept as text");
  count(FNotes.NonFinite, "infinity or NaN written as text", "infinities or NaNs written as text");
  // A blank name is numbered by its position, as documented: no change to say.
  if (!SheetBaseName(FAskedSheetName).isEmpty() && FSheetBaseName != FAskedSheetName)
    parts.append(
        QStringLiteral("sheet name \"%1\" written as \"%2\"").arg(FAskedSheetName, FSheetBaseName));
  FNotes = {};
  FAskedSheetName.clear();
  if (parts.isEmpty()) return {};
  return QStringLiteral("Data notes: ") + parts.join(QStringLiteral("; "));
}
