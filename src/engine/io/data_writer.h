#pragma once
// The row sink contract. The row loop calls BeforeWork once before the first
// row of an output, then per row BeginRecord, SetValue for every column and
// Write, and AfterWork once after the last row. SetValue and Write may raise for
// a value or a row the sink cannot take; the loop counts that row as rejected
// and goes on with BeginRecord (or AfterWork): a rejected row leaves nothing in
// the output, so the sink drops there whatever of it it took.
// Values arrive as text; the sink must not keep references to them.
#include <QList>
#include <QString>
#include <QStringList>

#include "engine/io/value_class.h"

class TTableStruct;

class TDataWriter {
 public:
  virtual ~TDataWriter() = default;

  // The destination column names; its size is the writer's column count.
  virtual const QStringList& GetColumns() const = 0;
  virtual void BeforeWork() {}
  virtual void AfterWork() {}
  // The number of rows the loop is about to hand over, when the source knows
  // it; called after BeforeWork, once per source. Only a hint for sizing.
  virtual void ExpectRecords(int count) {}
  virtual void BeginRecord() {}
  // The values of the row about to be set (SetValueOfClass follows for each
  // column): a sink may start fetching what it will need for them. Only a
  // hint; the values it is given are the ones then set.
  virtual void PrepareRecord(const QString* texts, const TValueClass* classes, int count) {}
  // Zero-based column.
  virtual void SetValue(int column, const QString& text) {}
  // SetValue with what the value is beside its text (value_class.h); the row
  // loop calls this one. A sink that does not tell them apart takes the text.
  virtual void SetValueOfClass(int column, const QString& text, TValueClass valueClass) {
    SetValue(column, text);
  }
  virtual void Write() {}
  // One line naming the destination.
  virtual QString GetDestText() const { return {}; }
  virtual bool NeedInitBySourceTableStruct() const { return true; }
  // Receives the source columns and their types before the first row.
  virtual void InitBySourceTableStruct(const TTableStruct& tableStruct) {}
  virtual bool NeedSourceSample() const { return false; }
  // Receives up to 10 sample rows (sessions with several items only).
  virtual void ReadSourceSample(const QList<QStringList>& sampleRows) {}

  // The data notes of the values written since the last call: one line
  // ("Data notes: ...") saying what was changed on the way (texts cut, numbers
  // kept as text, ...), empty when every value was written as it came. The
  // row loop takes them at the end of every item; the counts start again.
  virtual QString TakeDataNotes() { return {}; }

  // "DataWriter class " + class name + CRLF + " Desc: " + GetDestText.
  QString GetDescription() const;
};
