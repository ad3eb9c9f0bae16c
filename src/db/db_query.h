#pragma once
// TDBQuery: one statement on a TDBConnection and, when it returns rows, its
// open result, walked forward row by row.
//
// Settings: the statement text with positional ("?") parameters, forward-only
// reading (on by default; the driver always reads forward, as the query never
// moves back, so rows are fetched as they are read and memory does not grow
// with the row count), the rows fetched at a time (1 to 65535, kept for the
// driver), and whether RecordCount asks the server (a count statement run before
// the statement itself) or counts the rows read so far.
//
// Execute runs the statement; a result stays open on its first row. Failures
// raise EDBError with the driver's text. Values are read by position; their
// text follows FieldValueText. The connection must outlive the query.
//
// When the provider reads the rows itself (TDBProvider::NewNativeRowCursor)
// the rows after the first come through that cursor, and StartReadAhead can
// move the reading onto a thread of its own (engine/io/read_ahead.h): rows,
// their order and a failure (raised by the Next that reaches it, leaving the
// query at its end) stay as they were; values then come as their texts
// (FieldValue gives the text, or null).
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/field_type.h"
#include "engine/io/value_class.h"

class TDBConnection;
class TExactValueReader;
class TNativeRowCursor;
class TReadAhead;

class TDBQuery {
 public:
  explicit TDBQuery(TDBConnection* connection = nullptr);
  ~TDBQuery();
  TDBQuery(const TDBQuery&) = delete;
  TDBQuery& operator=(const TDBQuery&) = delete;

  TDBConnection* GetConnection() const { return FConnection; }
  void SetConnection(TDBConnection* connection);

  const QString& GetSql() const { return FSql; }
  void SetSql(const QString& sql) { FSql = sql; }
  void AddParam(const QVariant& value) { FParams.append(value); }
  void ClearParams() { FParams.clear(); }

  bool GetUniDirectional() const { return FUniDirectional; }
  void SetUniDirectional(bool value) { FUniDirectional = value; }
  int GetFetchRows() const { return FFetchRows; }
  // Raises EDBError for a value outside 1..65535.
  void SetFetchRows(int rows);
  bool GetQueryRecCount() const { return FQueryRecCount; }
  void SetQueryRecCount(bool value) { FQueryRecCount = value; }
  // A second count statement, run before the statement when the provider's
  // count fails (only for statements without parameters).
  const QString& GetCountFallbackSql() const { return FCountFallbackSql; }
  void SetCountFallbackSql(const QString& sql) { FCountFallbackSql = sql; }
  // Provider options kept with the query ("FetchAll" = "False": fetch as read).
  QString GetSpecificOption(const QString& name) const;
  void SetSpecificOption(const QString& name, const QString& value);

  void Execute();
  void Open() { Execute(); }
  void Close();
  bool IsActive() const { return FActive; }
  bool Eof() const { return !FActive || FEof; }
  void Next();
  // One-based number of the current row; 0 when closed.
  int RecNo() const { return FActive ? FRecNo : 0; }
  // Rows of the open result (see the header comment); raises EDBError when the
  // server could not count them.
  int RecordCount() const;
  // Rows the last statement changed (insert, update, delete); -1 when the
  // driver does not tell, 0 after a statement that returned rows.
  int RowsAffected() const { return FRowsAffected; }

  int FieldCount() const { return int(FFieldNames.size()); }
  QString FieldName(int index) const { return FFieldNames.at(index); }
  const QStringList& FieldNames() const { return FFieldNames; }
  TFieldType FieldDataType(int index) const { return FFieldTypes.at(size_t(index)); }
  // Position of a field, letter case ignored; -1 when absent.
  int FieldIndex(const QString& name) const;
  QVariant FieldValue(int index) const;
  bool IsNull(int index) const;
  // What the value is beside its text: Null for a NULL; Number or Text where
  // the provider's cursor tells a value's own type (SQLite); ByType otherwise.
  TValueClass ValueClass(int index) const;
  // The value text of field `index` of the current row, written into `out`.
  void GetFieldText(int index, QString& out) const;
  QString FieldText(int index) const;
  // Raises "Field '" + name + "' not found" for an unknown name.
  QString FieldTextByName(const QString& name) const;

  // Reads the rows after the current one on a thread of its own from now on,
  // when the provider's cursor can (false, and nothing changes, otherwise).
  // The connection runs other queries meanwhile only between two rows.
  bool StartReadAhead();
  bool IsReadingAhead() const { return FReadAhead != nullptr; }
  // CPU seconds the reading thread used, and seconds Next waited for it; 0
  // without a read ahead (the CPU time is known once the last row was read).
  double ReadAheadCpuSeconds() const;
  double ReadAheadWaitSeconds() const;

  // Takes over the open result of another query (a script hands the result of
  // its row-returning statement to its data set this way).
  void TakeResult(TDBQuery& other);

 private:
  QSqlQuery NewSqlQuery() const;
  QString ErrorText(const QSqlError& error) const;
  void BindParams(QSqlQuery& query, const QString& sql) const;
  // Runs FSql through the provider's own library when it streams results that
  // way (TDBProvider::ExecuteStreamed); false when the Qt driver is to run it.
  bool ExecuteStreamed();
  void CountOnServer();
  // Counts through the provider's own library (see ExecuteStreamed); false
  // when the Qt driver is to run the count.
  bool CountStreamed(const QString& sql);
  // The number a streamed count statement returns; none (and `error` set)
  // when it returns no number. Raises EDBError.
  std::optional<int> StreamedCount(const QString& sql, QString& error);
  void CountWithFallback();
  void ReadFieldInfo();
  void Fetch();
  // Moves on with `step` (true: a row): counts the row, or marks the end; a
  // failure marks the end and passes on.
  template <class Step>
  void Advance(Step step);

  TDBConnection* FConnection = nullptr;
  QString FSql;
  QVariantList FParams;
  bool FUniDirectional = true;
  int FFetchRows = 50;
  bool FQueryRecCount = false;
  QString FCountFallbackSql;
  QStringList FOptionNames;
  QStringList FOptionValues;

  QSqlQuery FQuery;
  bool FActive = false;
  bool FEof = true;
  int FRowsAffected = 0;
  int FRecNo = 0;
  int FRowsRead = 0;
  std::optional<int> FServerCount;
  QString FCountError;
  QStringList FFieldNames;
  std::vector<TFieldType> FFieldTypes;
  // Columns the provider reads itself, right after each fetch.
  std::unique_ptr<TExactValueReader> FExactValues;
  // The rows after the first, read through the provider's own library.
  std::unique_ptr<TNativeRowCursor> FNative;
  std::unique_ptr<TReadAhead> FReadAhead;
  mutable std::u16string FText;
};
