/*
 * Default behaviour of TDBProvider's optional virtuals. A count wraps the query as a derived
 * table. A script counts as read-only when each statement from SplitScript starts with select or
 * with. The read-only mode changes nothing, and the streaming, native cursor and exact-value hooks
 * return null so the Qt driver does the work.
 */
#include "db/db_provider.h"

#include <QSqlRecord>

#include "db/exact_value_reader.h"
#include "db/native_row_cursor.h"

QString TDBProvider::GetCountSql(const QString& sql) const {
  // Trailing semicolons, even several with blanks between them, are cut because they cannot stand
  // inside the parentheses. The newline before ")" keeps a trailing "--" comment from hiding it.
  // Example: "select a from t; ;" gives "select count(*) from (select a from t\n) tarvelo_count".
  QString inner = sql.trimmed();
  while (inner.endsWith(QLatin1Char(';'))) inner = inner.chopped(1).trimmed();
  return QStringLiteral("select count(*) from (") + inner + QStringLiteral("\n) tarvelo_count");
}

namespace {

// The text from the first word on: blanks, "--" line comments and "/* */"
// block comments before it skipped.
QStringView FirstWord(QStringView text) {
  qsizetype i = 0;
  while (i < text.size()) {
    if (text.at(i).isSpace()) {
      ++i;
    } else if (text.mid(i, 2) == u"--") {
      while (i < text.size() && text.at(i) != QLatin1Char('\n')) ++i;
    } else if (text.mid(i, 2) == u"/*") {
      const qsizetype end = text.indexOf(u"*/", i + 2);
      i = end < 0 ? text.size() : end + 2;
    } else {
      break;
    }
  }
  qsizetype end = i;
  while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
    ++end;
  return text.mid(i, end - i);
}

}  // namespace

bool TDBProvider::IsReadOnlyScript(const QSqlDatabase&, const QString& script) const {
  const QStringList statements = SplitScript(script);
  // A script with no statements is not read-only, and neither is a statement whose first word
  // comes out empty.
  if (statements.isEmpty()) return false;
  for (const QString& statement : statements) {
    const QStringView word = FirstWord(statement);
    if (word.compare(u"select", Qt::CaseInsensitive) != 0 &&
        word.compare(u"with", Qt::CaseInsensitive) != 0)
      return false;
  }
  return true;
}

TReadOnlyState TDBProvider::BeginReadOnly(const QSqlDatabase&) const {
  return {};
}

void TDBProvider::EndReadOnly(const QSqlDatabase&, const TReadOnlyState&) const {}

int TDBProvider::CountStatements(const QSqlDatabase&, const QString& text) const {
  return int(SplitScript(text).size());
}

QString TDBProvider::ErrorText(const QSqlError& error) const {
  return error.text().trimmed();
}

QString TDBProvider::GetFieldName(const QSqlQuery& query, int column) const {
  return query.record().fieldName(column);
}

std::unique_ptr<TExactValueReader> TDBProvider::NewExactValueReader(const QSqlQuery&) const {
  return nullptr;
}

std::unique_ptr<TNativeRowCursor> TDBProvider::NewNativeRowCursor(
    const QSqlQuery&, const std::vector<TFieldType>&) const {
  return nullptr;
}

std::unique_ptr<TStreamedResult> TDBProvider::ExecuteStreamed(const QSqlDatabase&,
                                                              const QString&) const {
  return nullptr;
}
