#pragma once
// TDBScript: runs a script on a connection, statement after statement, in the
// order given (the provider decides where statements end). The result of a
// statement that returns rows is handed to the data set query (when one is
// set), configured like that query, and stays open there; a later row-returning
// statement replaces it.
//
// A failing statement calls the error handler with the driver's error, the
// statement text and an action, preset to Fail. Fail ends Execute with the
// error; Abort ends it silently (EAbort); Continue goes on with the next
// statement. A handler may also raise its own exception.
#include <QString>
#include <functional>

class TDBConnection;
class TDBQuery;
class EDBError;

enum class TScriptErrorAction { Fail, Abort, Continue };

class TDBScript {
 public:
  using TErrorHandler = std::function<void(const EDBError& error, const QString& statement,
                                           TScriptErrorAction& action)>;

  explicit TDBScript(TDBConnection* connection = nullptr) : FConnection(connection) {}

  TDBConnection* GetConnection() const { return FConnection; }
  void SetConnection(TDBConnection* connection) { FConnection = connection; }
  TDBQuery* GetDataSet() const { return FDataSet; }
  void SetDataSet(TDBQuery* dataSet) { FDataSet = dataSet; }
  const QString& GetSql() const { return FSql; }
  void SetSql(const QString& sql) { FSql = sql; }
  void SetOnError(TErrorHandler handler) { FOnError = std::move(handler); }

  void Execute();

 private:
  // `whole`: the statement is the whole script.
  void RunStatement(const QString& statement, bool whole);

  TDBConnection* FConnection = nullptr;
  TDBQuery* FDataSet = nullptr;
  QString FSql;
  TErrorHandler FOnError;
};
