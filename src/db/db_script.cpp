/*
 * Finds "&name" placeholders in a script, puts macro values in their place and runs the expanded
 * script one statement at a time. Execute splits the text with the connection's provider, closes
 * the data set first, then calls RunStatement for each statement. Each statement runs on a
 * temporary TDBQuery that copies the data set's settings, and a row-returning result is handed to
 * the data set. Failures go through the error handler, whose action decides whether Execute stops
 * or goes on.
 */
#include "db/db_script.h"

#include <mutex>

#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/db_provider.h"
#include "db/db_query.h"

QList<TMacroRef> FindMacros(const QString& sql) {
  QList<TMacroRef> found;
  const qsizetype n = sql.size();
  auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql.at(i);
    // Quoted text skips to its closing character. An unclosed quote consumes the rest of the text,
    // so no macro is found after it.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      const qsizetype end = sql.indexOf(close, i + 1);
      i = end < 0 ? n : end + 1;
    } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
      const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
      i = end < 0 ? n : end + 1;
    } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == QLatin1Char('&')) {
      qsizetype j = i + 1;
      // "&&" is stepped over as a whole, so "&&x" yields no macro.
      if (j < n && sql.at(j) == QLatin1Char('&')) {
        i = j + 1;
        continue;
      }
      while (j < n && isNameChar(sql.at(j))) ++j;
      // A name needs at least one character and no name character just before the "&". In "a&b"
      // nothing is found; in "x = &b" the reference is Pos 4, Length 2, Name b.
      if (j > i + 1 && (i == 0 || !isNameChar(sql.at(i - 1))))
        found.append({i, j - i, sql.mid(i + 1, j - i - 1)});
      i = j;
    } else {
      ++i;
    }
  }
  return found;
}

QStringList TDBScript::MacroNames() const {
  QStringList names;
  for (const TMacroRef& ref : FindMacros(FSql))
    if (!names.contains(ref.Name, Qt::CaseInsensitive)) names.append(ref.Name);
  return names;
}

QString TDBScript::ExpandedSql() const {
  if (FMacros.isEmpty()) return FSql;
  QString text = FSql;
  const QList<TMacroRef> refs = FindMacros(FSql);
  // Replacing from the last reference backwards keeps the earlier positions valid when a value's
  // length differs from its placeholder's.
  for (auto it = refs.crbegin(); it != refs.crend(); ++it) {
    for (auto m = FMacros.cbegin(); m != FMacros.cend(); ++m) {
      // Macro names match without regard to case; a reference with no value is left in the text.
      if (m.key().compare(it->Name, Qt::CaseInsensitive) != 0) continue;
      text.replace(it->Pos, it->Length, m.value());
      break;
    }
  }
  return text;
}

void TDBScript::Execute() {
  if (!FConnection) throw EDBError(QStringLiteral("Connection is not defined"));
  const QStringList statements = FConnection->GetProvider().SplitScript(ExpandedSql());
  if (FDataSet) FDataSet->Close();
  // whole is true only for a one-statement script, the only case where the data set's fallback
  // count statement matches the statement.
  for (const QString& statement : statements) RunStatement(statement, statements.size() == 1);
}

void TDBScript::RunStatement(const QString& statement, bool whole) {
  TDBQuery runner(FConnection);
  if (FDataSet) {
    runner.SetUniDirectional(FDataSet->GetUniDirectional());
    runner.SetFetchRows(FDataSet->GetFetchRows());
    // Only a statement that reads is counted: the count statement wrapped
    // around an insert or update would only fail on the server.
    bool readOnly = false;
    if (FDataSet->GetQueryRecCount()) {
      // Held: a query of this connection may be reading on a thread of its own.
      const std::lock_guard lock(FConnection->DriverMutex());
      readOnly =
          FConnection->GetProvider().IsReadOnlyScript(FConnection->GetSqlDatabase(), statement);
    }
    runner.SetQueryRecCount(readOnly);
    // The data set's second count statement wraps the whole script.
    if (whole) runner.SetCountFallbackSql(FDataSet->GetCountFallbackSql());
  }
  runner.SetSql(statement);
  try {
    runner.Execute();
  } catch (const EDBError& error) {
    // Without a handler the action stays Fail and the driver's error is rethrown unchanged.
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
  const bool returnedRows = runner.IsActive();
  const int affected = runner.RowsAffected();
  if (returnedRows && FDataSet) FDataSet->TakeResult(runner);
  if (FAfterExecute) FAfterExecute(statement, returnedRows, affected);
}
