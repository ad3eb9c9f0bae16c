#pragma once
// TNativeRowCursor: the rows of an open result read through the database's own
// C library instead of the Qt SQL driver's per-value QVariant. A provider makes
// one for a result it can read this way (TDBProvider::NewNativeRowCursor) once
// the driver has fetched the first row; from then on TDBQuery moves and reads
// through the cursor only. The result itself stays owned by the QSqlQuery.
//
// Value texts follow FieldValueText exactly; AppendText writes them as UTF-16
// onto the end of a caller-owned buffer, so reading a row allocates nothing
// once the buffer has grown.
#include <QString>
#include <QVariant>
#include <string>

#include "engine/io/value_class.h"

class TNativeRowCursor {
 public:
  virtual ~TNativeRowCursor() = default;
  // Moves to the next row; false after the last one (and for every call after
  // that). Raises EDBError with the text the Qt driver's failure would give.
  virtual bool Step() = 0;
  virtual bool IsNull(int column) const = 0;
  // What the value is beside its text (engine/io/value_class.h).
  virtual TValueClass ValueClass(int column) const {
    return IsNull(column) ? TValueClass::Null : TValueClass::ByType;
  }
  // The value as the Qt driver gives it.
  virtual QVariant Value(int column) const = 0;
  // Appends the value text of `column` of the current row to `to`.
  virtual void AppendText(int column, std::u16string& to) const = 0;
  // Whether Step and AppendText may run on a thread other than the one that
  // opened the connection, while nothing else uses the connection.
  virtual bool CanReadOffThread() const { return false; }
  // Makes a Step running on another thread return soon (it then raises).
  virtual void Interrupt() {}
};
