#pragma once
// TDBScript: runs a script on a connection, statement after statement, in the
// order given (the provider decides where statements end). The result of a
// statement that returns rows is handed to the data set query (when one is
// set), configured like that query, and stays open there; a later row-returning
// statement replaces it.
//
// After each statement that ran, the after-execute handler gets the statement,
// whether it returned rows and the rows it changed (RowsAffected of TDBQuery).
//
// Macros: "&" + name in the text (outside string literals, quoted names and
// comments; "&&" is no macro) is a placeholder; MacroNames lists them in order
// of first appearance, SetMacroValue gives one its text, and Execute runs the
// text with every placeholder that has a value replaced by it.
//
// A failing statement calls the error handler with the driver's error, the
// statement text and an action, preset to Fail. Fail ends Execute with the
// error; Abort ends it silently (EAbort); Continue goes on with the next
// statement. A handler may also raise its own exception.
#include <QHash>
#include <QString>
#include <QStringList>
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
  using TAfterExecute =
      std::function<void(const QString& statement, bool returnedRows, int rowsAffected)>;
  void SetAfterExecute(TAfterExecute handler) { FAfterExecute = std::move(handler); }

  QStringList MacroNames() const;
  void SetMacroValue(const QString& name, const QString& value) { FMacros.insert(name, value); }
  void ClearMacros() { FMacros.clear(); }
  // The text with the placeholders that have values replaced.
  QString ExpandedSql() const;

  void Execute();

 private:
  // `whole`: the statement is the whole script.
  void RunStatement(const QString& statement, bool whole);

  TDBConnection* FConnection = nullptr;
  TDBQuery* FDataSet = nullptr;
  QString FSql;
  TErrorHandler FOnError;
  TAfterExecute FAfterExecute;
  QHash<QString, QString> FMacros;
};

// The placeholders of `sql`: each as its position, length (with the "&") and name.
struct TMacroRef {
  qsizetype Pos;
  qsizetype Length;
  QString Name;
};
QList<TMacroRef> FindMacros(const QString& sql);
