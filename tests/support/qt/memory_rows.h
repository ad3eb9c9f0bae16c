#pragma once
// In-memory row sources and sinks for driving the conversion engine in tests:
// a reader over a fixed table of texts and a writer that collects what it gets.
// Both record the calls the engine makes and can be told to fail at chosen
// places, so tests can check counting, rejected rows and call order.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "engine/io/data_reader.h"
#include "engine/io/data_writer.h"
#include "engine/io/read_ahead.h"

namespace testsupport {

class TMemReader : public TDataReader {
 public:
  TMemReader(QStringList columns = {}, QList<QStringList> rows = {});

  void SetData(QStringList columns, QList<QStringList> rows);
  // Reported instead of the real row count (for example -1: could not count).
  void SetReportedCount(int count) { FReportedCount = count; }
  void SetHasHeaderRow(bool value) { FHasHeaderRow = value; }
  void SetSourceText(const QString& text) { FSourceText = text; }
  void SetBadFileName(const QString& name) { FBadFileName = name; }
  // GetFilteredValue raises for this one-based row and column.
  void FailFilteredValueAt(int row, int column) { FFailRow = row, FFailColumn = column; }
  // Open raises with this message.
  void FailOpen(const QString& message) { FOpenError = message; }
  // Moving onto this one-based row raises this message (the reading side
  // fails, as a query failing part way does).
  void FailReadAt(int row, const QString& message) { FFailReadRow = row, FReadError = message; }
  // StartReadAhead reads the rows on a thread of its own (TReadAhead).
  void SetReadAhead(bool value) { FReadAheadWanted = value; }
  bool StartReadAhead() override;
  bool IsReadingAhead() const { return FReadAhead != nullptr; }

  void Open() override;
  void Close() override;
  void OpenFirst(int rowLimit) override;
  void GotoIndex(int rowNumber) override;
  bool HasNext() override;
  void Next() override;
  QString GetColumnName(int column) const override;
  void GetValue(int column, QString& out) override;
  void GetFilteredValue(int column, QString& out) override;
  int GetRecordCount() const override;
  int GetColumnCount() const override;
  QString GetSourceText() const override { return FSourceText; }
  QString GetBadFileName() const override { return FBadFileName; }

  bool IsOpen() const { return FOpen; }
  // Called at the start of Open and of GetRecordCount.
  std::function<void()> OpenHook;
  std::function<void()> CountHook;
  int OpenCount = 0;
  int CloseCount = 0;
  QList<int> GotoIndexCalls;
  QList<int> OpenFirstLimits;

 private:
  QStringList FColumns;
  QList<QStringList> FRows;
  bool FOpen = false;
  int FReportedCount = -2;  // -2: report the real count
  QString FSourceText = QStringLiteral("From Memory");
  QString FBadFileName;
  int FFailRow = 0;
  int FFailColumn = -1;
  QString FOpenError;
  int FFailReadRow = 0;
  QString FReadError;
  bool FReadAheadWanted = false;
  std::unique_ptr<TReadAhead> FReadAhead;
  bool FReadAheadEnded = false;
};

class TMemWriter : public TDataWriter {
 public:
  explicit TMemWriter(QStringList columns = {}) : FColumns(std::move(columns)) {}

  const QStringList& GetColumns() const override { return FColumns; }
  void BeforeWork() override;
  void AfterWork() override;
  void BeginRecord() override;
  void SetValue(int column, const QString& text) override;
  void Write() override;
  QString GetDestText() const override { return DestText; }
  bool NeedInitBySourceTableStruct() const override { return NeedStruct; }
  void InitBySourceTableStruct(const TTableStruct& tableStruct) override;
  bool NeedSourceSample() const override { return NeedSample; }
  void ReadSourceSample(const QList<QStringList>& sampleRows) override;
  // Hands out Notes and empties them.
  QString TakeDataNotes() override { return std::exchange(Notes, {}); }

  void SetColumns(const QStringList& columns) { FColumns = columns; }

  // SetValue raises "bad value: " + text when this returns true.
  std::function<bool(int column, const QString& text)> RejectValue;
  // Write raises "bad row" when this returns true for the finished row.
  std::function<bool(const QStringList& row)> RejectRow;
  // Called by BeforeWork and AfterWork before they record the call (may raise).
  std::function<void()> BeforeWorkHook;
  std::function<void()> AfterWorkHook;

  QString DestText = QStringLiteral("To Memory");
  QString Notes;  // the data notes of the next TakeDataNotes
  bool NeedStruct = true;
  bool NeedSample = false;
  QList<QStringList> Rows;  // rows that were written
  QStringList Calls;        // "BeforeWork", "AfterWork", "Init", "Sample"
  QList<QList<QStringList>> Samples;
  QStringList StructColumns;  // column names of the last source structure

 private:
  QStringList FColumns;
  QStringList FCurrent;
};

}  // namespace testsupport
