#pragma once
// TExactValueReader: the values of result columns that a Qt SQL driver cannot
// hand over exactly, read by the provider itself. TDBQuery asks its provider for
// one when a result opens and calls ReadRow right after every fetch, before any
// value of the row is taken from the driver; the covered columns' values then
// come from here.
#include <QSqlQuery>
#include <QVariant>

class TExactValueReader {
 public:
  virtual ~TExactValueReader() = default;
  // Whether column `column` of the result is read here.
  virtual bool Covers(int column) const = 0;
  // Reads the covered columns of the current row; raises EDBError.
  virtual void ReadRow(const QSqlQuery& query) = 0;
  // The value of a covered column of the current row (null for NULL).
  virtual const QVariant& Value(int column) const = 0;
};
