#pragma once
// TUniDBReader: the database row source over the database contract.
//
// Open runs FSql as a script from a fresh query: the statements run in order
// and the rows of the row-returning one are read forward-only (memory stays
// flat whatever the row count), except for a text declaring variables
// ("declare "), whose result may be scrolled. Rows are counted by the server
// (not for texts using " pivot"/" unpivot"), else by a count statement around
// FSql; -1 when both fail. A failing statement logs "Script Error: ..." (debug)
// and "Run sql error: ..." (error, "cmdline") and Open raises EDBError.
//
// OpenFirst(n) samples a table through the dialect's first-n form of FSql (kept
// in FSql) and swallows statement errors (the sample is then empty); a query is
// simply opened. Values come as FieldValueText texts into the caller's string.
//
// A text that does not only read (an insert, a "declare" batch: the
// provider's IsReadOnlyScript) runs once: never for a sample (OpenFirst leaves
// the reader closed and empty) and never inside a count (its count is -1).
// Counting tries the server's count and its one fallback; it never adds a
// third count statement.
//
// OpenAhead opens as Open does and lets the next Open keep what it ran (its
// result, when nothing was read from it yet, or no result at all for a text
// that returns none), so a conversion that must learn the columns before it
// starts still runs the text once.
//
// Reading only: from the first Open (or OpenFirst) to Close the connection is
// in its provider's read-only mode (TReadOnlyScope), so a statement that would
// write fails with the database's message. Where the provider runs no query
// batches (every kind but SQL Server) a query text of more than one statement is
// refused before anything runs ("An export's query must be one statement;
// this one holds N.").
#include <memory>

#include "db/db_query.h"
#include "db/db_reader.h"
#include "db/db_script.h"

class TDBConnection;
class TDBHelper;
class TReadOnlyScope;

class TUniDBReader : public TDBReader {
 public:
  TUniDBReader();
  ~TUniDBReader() override;

  virtual void CountRecords();
  virtual void SetConnection(TDBConnection* connection);
  void SetFetchRows(int rows) override { FQuery->SetFetchRows(rows); }
  int GetFetchRows() const override { return FQuery->GetFetchRows(); }

  void Open() override;
  void Close() override;
  void OpenFirst(int rowLimit) override;
  void OpenAhead();
  // An OpenAhead run that the next Open will keep (its result, or none).
  bool IsOpenedAhead() const { return FOpenedAhead; }
  // Whether FSql may run more than once (see above).
  bool IsReadOnlySql() const;
  // The refusal of a query text of several statements where the provider
  // runs no batches; empty when FSql may run.
  QString StatementCountProblem() const;
  // Moves forward to row `rowNumber`; at row 1 it raises "Query is not active"
  // or "Query is end" when there is nothing to read.
  void GotoIndex(int rowNumber) override;
  bool HasNext() override { return !FQuery->Eof(); }
  void Next() override;
  QString GetColumnName(int column) const override { return FQuery->FieldName(column); }
  void GetValue(int column, QString& out) override { FQuery->GetFieldText(column, out); }
  void GetFilteredValue(int column, QString& out) override { FQuery->GetFieldText(column, out); }
  TValueClass GetValueClass(int column) override { return FQuery->ValueClass(column); }

  // SQLite results read with the sqlite3 C API move to a thread of their own.
  bool StartReadAhead() override { return FQuery->StartReadAhead(); }
  TReadAheadTimes GetReadAheadTimes() const override {
    return {FQuery->ReadAheadCpuSeconds(), FQuery->ReadAheadWaitSeconds()};
  }

  TDBQuery& GetQuery() const { return *FQuery; }

 private:
  void RecreateQuery();
  void FillColumnNames();
  void OnScriptError(const EDBError& error, const QString& statement);
  // Enters the read-only use of the connection, once until Close.
  void BeginReading();
  // Closes the query and ends the read-only use.
  void EndReading();

  TDBConnection* FConnection = nullptr;
  // Declared before the query: the query closes before the scope ends.
  std::unique_ptr<TReadOnlyScope> FReadOnly;
  bool FCountable = true;  // FSql of the open result only reads
  bool FOpenedAhead = false;
  QString FOpenedAheadSql;
  std::unique_ptr<TDBQuery> FQuery;
  TDBScript FScript;
  std::unique_ptr<TDBHelper> FDBHelper;
};
