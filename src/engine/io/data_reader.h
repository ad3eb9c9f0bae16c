#pragma once
// The row source contract. The row loop and the option models read every source
// through it without knowing what the source is. A reader is opened, walked row
// by row with HasNext/Next, and closed; values are handed out as text.
//
// Hot path: GetValue and GetFilteredValue write into a string owned by the
// caller, so a loop over millions of values reuses one buffer per column
// instead of allocating a new string for every value.
//
// Failures are exceptions (Exception or a subclass); the row loop decides which
// of them end a row and which end the item.
#include <QString>

#include "engine/io/value_class.h"

class TDataReader {
 public:
  virtual ~TDataReader() = default;

  // The one-based number of the current row; also the row loop's current index.
  virtual int GetRecNo() const;
  // " Row " + the current row number; used in error texts after "at:".
  virtual QString GetPositionText() const;
  virtual bool GetHasHeaderRow() const;
  // "DataReader class " + class name + CRLF + " Desc: " + GetSourceText.
  virtual QString GetDescription() const;

  // Positions on the first row; the row number becomes 1.
  virtual void Open() = 0;
  // Releases the data; the reader can be opened again.
  virtual void Close() = 0;
  virtual void Reopen();
  // For previews and samples; a reader may fetch only the first rowLimit rows.
  virtual void OpenFirst(int rowLimit);
  // Moves forward with Next until the row number equals rowNumber; never back.
  virtual void GotoIndex(int rowNumber) = 0;
  // True while the current row exists.
  virtual bool HasNext() = 0;
  // Advances one row and increments the row number.
  virtual void Next() = 0;
  // Zero-based column.
  virtual QString GetColumnName(int column) const = 0;
  // The raw text of the current row's value.
  virtual void GetValue(int column, QString& out) = 0;
  // The text the sink receives; the raw text unless a reader formats values.
  virtual void GetFilteredValue(int column, QString& out);
  // What the current row's value is beside its text (value_class.h): Null for
  // a NULL, ByType unless the source knows more.
  virtual TValueClass GetValueClass(int column) { return TValueClass::ByType; }
  // Total rows; -1 when they could not be counted.
  virtual int GetRecordCount() const = 0;
  virtual int GetColumnCount() const = 0;
  virtual bool IsRecordCountUnknown() const;
  // One line naming the source, for logs and status texts.
  virtual QString GetSourceText() const = 0;
  // Full path of the rejected-rows file for this source.
  virtual QString GetBadFileName() const = 0;

  // Reading beside filling: from now on the source reads the rows after the
  // current one on a thread of its own (engine/io/read_ahead.h), when it can
  // do so safely; false, and nothing changes, otherwise. The row loop calls it
  // once, on the first row of its window. Close ends the thread.
  virtual bool StartReadAhead() { return false; }
  // CPU seconds that thread used (known once it read the last row) and
  // seconds Next waited for it; zero without one.
  struct TReadAheadTimes {
    double CpuSeconds = 0;
    double WaitSeconds = 0;
  };
  virtual TReadAheadTimes GetReadAheadTimes() const { return {}; }

 protected:
  bool FHasHeaderRow = false;
  int FRecNo = 0;
};
