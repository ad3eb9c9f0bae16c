#pragma once
// TDBReader: the row source of a database table or query. The source models
// set FSourceKind ("Table" or "Query"), FSql (the statement or script) and, for
// a table, FSchema and FTableName before opening it. FRecordCount is 0 while
// closed and -1 when the rows could not be counted; FColumnNames are the
// columns of the open result.
#include <QString>
#include <QStringList>

#include "engine/io/data_reader.h"

class TDBReader : public TDataReader {
 public:
  QString FSourceKind;
  QString FSql;
  QString FSchema;
  QString FTableName;

  virtual void SetFetchRows(int rows) = 0;
  virtual int GetFetchRows() const = 0;

  int GetRecordCount() const override { return FRecordCount; }
  int GetColumnCount() const override { return int(FColumnNames.size()); }
  // "From Query: " + the statement, or "From Table: " + [schema + "."] + table.
  QString GetSourceText() const override;
  // The documents folder's "Tarvelo" folder + the table name in lower case +
  // "_bad.csv". Characters a file name cannot hold (path separators among them)
  // become "_", so a table name cannot point the file elsewhere.
  QString GetBadFileName() const override;

 protected:
  int FRecordCount = 0;
  QStringList FColumnNames;
};

// The table name as a file name part: lower case, unsafe characters as "_".
QString BadFileStem(const QString& tableName);
