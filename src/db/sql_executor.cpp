/*
 * Runs a SQL text through a script runner on the set connection; the runner's error hook clears
 * the success flag, asks for an abort and throws the driver's message.
 */
#include "db/sql_executor.h"

#include "base/exception.h"
#include "db/db_error.h"
#include "logging/log.h"
#include "logging/logger.h"

TUniSqlExecutor::TUniSqlExecutor(TDBConnection* connection) : FConnection(connection) {
  FScript.SetOnError([this](const EDBError& error, const QString&, TScriptErrorAction& action) {
    FSuccess = false;
    action = TScriptErrorAction::Abort;
    throw Exception(error.Message());
  });
}

bool TUniSqlExecutor::Execute(const QString& sql) {
  TLog::GetLogger().Debug(sql);
  // Reset on each call so that a failure of an earlier run does not carry over.
  FSuccess = true;
  FScript.SetConnection(FConnection);
  FScript.SetSql(sql);
  FScript.Execute();
  return FSuccess;
}
