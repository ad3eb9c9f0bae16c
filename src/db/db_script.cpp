#include "db/db_script.h"

#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/db_provider.h"
#include "db/db_query.h"

void TDBScript::Execute() {
  if (!FConnection) throw EDBError(QStringLiteral("Connection is not defined"));
  const QStringList statements = FConnection->GetProvider().SplitScript(FSql);
  if (FDataSet) FDataSet->Close();
  for (const QString& statement : statements) RunStatement(statement, statements.size() == 1);
}

void TDBScript::RunStatement(const QString& statement, bool whole) {
  TDBQuery runner(FConnection);
  if (FDataSet) {
    runner.SetUniDirectional(FDataSet->GetUniDirectional());
    runner.SetFetchRows(FDataSet->GetFetchRows());
    runner.SetQueryRecCount(FDataSet->GetQueryRecCount());
    // The data set's second count statement wraps the whole script.
    if (whole) runner.SetCountFallbackSql(FDataSet->GetCountFallbackSql());
  }
  runner.SetSql(statement);
  try {
    runner.Execute();
  } catch (const EDBError& error) {
    TScriptErrorAction action = TScriptErrorAction::Fail;
    if (FOnError) FOnError(error, statement, action);
    switch (action) {
      case TScriptErrorAction::Fail:
        throw;
      case TScriptErrorAction::Abort:
        throw EAbort();
      case TScriptErrorAction::Continue:
        return;
    }
  }
  if (runner.IsActive() && FDataSet) FDataSet->TakeResult(runner);
}
