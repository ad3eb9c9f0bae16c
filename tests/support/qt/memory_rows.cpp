/*
 * Implements the in-memory reader and writer that tests feed to the conversion engine. The reader
 * walks FRows by a one-based FRecNo that Open sets to 1. After StartReadAhead it reads instead
 * through a TReadAhead that works on a copy of the rows, and Close drops that read-ahead. Failures
 * can be set off at Open, when moving onto a row, in one filtered cell, or inside the read-ahead.
 * The writer builds each row in FCurrent between BeginRecord and Write and records its lifecycle
 * calls in Calls.
 */
#include "memory_rows.h"

#include "base/exception.h"
#include "engine/io/table_struct.h"

namespace testsupport {

TMemReader::TMemReader(QStringList columns, QList<QStringList> rows) {
  SetData(std::move(columns), std::move(rows));
}

void TMemReader::SetData(QStringList columns, QList<QStringList> rows) {
  FColumns = std::move(columns);
  FRows = std::move(rows);
}

void TMemReader::Open() {
  // Counting and the hook come before the failure check, so a failing Open still shows in
  // OpenCount.
  ++OpenCount;
  if (OpenHook) OpenHook();
  if (!FOpenError.isEmpty()) throw Exception(FOpenError);
  FOpen = true;
  FRecNo = 1;
}

void TMemReader::Close() {
  // Dropping the read-ahead first returns GetValue and Next to the plain rows for a later Open.
  FReadAhead.reset();
  ++CloseCount;
  FOpen = false;
}

void TMemReader::OpenFirst(int rowLimit) {
  OpenFirstLimits.append(rowLimit);
  Open();
}

// Moves only forward: a row number at or before the current one does nothing. Each step goes
// through Next, so FailReadAt fires on the way.
void TMemReader::GotoIndex(int rowNumber) {
  GotoIndexCalls.append(rowNumber);
  while (FRecNo < rowNumber) Next();
}

bool TMemReader::HasNext() {
  if (FReadAhead) return !FReadAheadEnded;
  // With three rows, HasNext holds for FRecNo 1 to 3 and turns false once Next moves to 4.
  return FOpen && FRecNo >= 1 && FRecNo <= FRows.size();
}

void TMemReader::Next() {
  if (FReadAhead) {
    if (FReadAhead->Next())
      ++FRecNo;
    else
      FReadAheadEnded = true;
    return;
  }
  // FRecNo + 1 is the row being moved onto. FailReadAt(3, ...) throws when leaving row 2, and
  // FRecNo stays 2.
  if (FRecNo + 1 == FFailReadRow) throw Exception(FReadError);
  ++FRecNo;
}

bool TMemReader::StartReadAhead() {
  // Without a current row nothing starts, and the caller keeps reading directly.
  if (!FReadAheadWanted || !HasNext()) return false;
  // The thread reads its own copy of the rows, from the current one on.
  auto readRow = [rows = FRows, row = FRecNo, failRow = FFailReadRow, error = FReadError,
                  columns = FColumns.size()](TRowBatch& batch) mutable {
    if (row > rows.size()) return false;
    if (row == failRow) throw Exception(error);
    const QStringList& values = rows.at(row - 1);
    // Each row yields as many values as there are columns. values.value(i) gives an empty text for
    // a row that is too short.
    for (qsizetype i = 0; i < columns; ++i) {
      const QString value = values.value(i);
      batch.Text().append(reinterpret_cast<const char16_t*>(value.utf16()), size_t(value.size()));
      batch.AddValue(TValueClass::ByType);
    }
    ++row;
    return true;
  };
  FReadAhead = std::make_unique<TReadAhead>(int(FColumns.size()), std::move(readRow));
  FReadAheadEnded = false;
  FReadAhead->Start();
  FReadAhead->Next();
  return true;
}

QString TMemReader::GetColumnName(int column) const {
  return FColumns.at(column);
}

void TMemReader::GetValue(int column, QString& out) {
  if (FReadAhead) {
    const std::u16string_view text = FReadAhead->Value(column);
    out = QString::fromUtf16(text.data(), qsizetype(text.size()));
    return;
  }
  out = FRows.at(FRecNo - 1).value(column);
}

void TMemReader::GetFilteredValue(int column, QString& out) {
  // Checked before the value is read, so the chosen cell raises even when it exists.
  if (FRecNo == FFailRow && column == FFailColumn) throw Exception(QStringLiteral("cannot read"));
  GetValue(column, out);
}

int TMemReader::GetRecordCount() const {
  if (CountHook) CountHook();
  // Like the database reader: a closed reader has no count.
  if (!FOpen) return 0;
  // -2 means the real size of FRows. Any other value set with SetReportedCount, such as -1, is
  // returned unchanged.
  return FReportedCount == -2 ? int(FRows.size()) : FReportedCount;
}

int TMemReader::GetColumnCount() const {
  return int(FColumns.size());
}

void TMemWriter::BeforeWork() {
  if (BeforeWorkHook) BeforeWorkHook();
  Calls.append(QStringLiteral("BeforeWork"));
}

void TMemWriter::AfterWork() {
  if (AfterWorkHook) AfterWorkHook();
  Calls.append(QStringLiteral("AfterWork"));
}

void TMemWriter::BeginRecord() {
  FCurrent.clear();
}

void TMemWriter::SetValue(int column, const QString& text) {
  if (RejectValue && RejectValue(column, text))
    throw Exception(QStringLiteral("bad value: ") + text);
  while (FCurrent.size() <= column) FCurrent.append(QString());
  FCurrent[column] = text;
}

void TMemWriter::Write() {
  // The row is checked as built so far, and a rejected row is not added to Rows.
  if (RejectRow && RejectRow(FCurrent)) throw Exception(QStringLiteral("bad row"));
  Rows.append(FCurrent);
}

void TMemWriter::InitBySourceTableStruct(const TTableStruct& tableStruct) {
  Calls.append(QStringLiteral("Init"));
  // The selected columns win when there are any; otherwise all column names are used. Columns
  // given to the constructor are kept.
  StructColumns = tableStruct.GetSelectedColumns().isEmpty() ? tableStruct.GetColumnNames()
                                                             : tableStruct.GetSelectedColumns();
  if (FColumns.isEmpty()) FColumns = StructColumns;
}

void TMemWriter::ReadSourceSample(const QList<QStringList>& sampleRows) {
  Calls.append(QStringLiteral("Sample"));
  Samples.append(sampleRows);
}

}  // namespace testsupport
