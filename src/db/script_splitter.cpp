#include "db/script_splitter.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <string>

namespace {

void AppendStatement(QStringList& statements, const QString& piece) {
  if (!IsBlankSql(piece)) statements.append(piece.trimmed());
}

}  // namespace

bool IsBlankSql(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text.at(i);
    if (c.isSpace() || c == QLatin1Char(';')) {
      ++i;
    } else if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
      while (i < n && text.at(i) != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0) return true;
      i = end + 2;
    } else {
      return false;
    }
  }
  return true;
}

QStringList SplitSqliteScript(const QString& script) {
  const std::string utf8 = script.toStdString();
  QStringList statements;
  size_t start = 0;
  for (size_t pos = utf8.find(';'); pos != std::string::npos; pos = utf8.find(';', pos + 1)) {
    const std::string candidate = utf8.substr(start, pos + 1 - start);
    if (!sqlite3_complete(candidate.c_str())) continue;
    AppendStatement(statements, QString::fromStdString(candidate));
    start = pos + 1;
  }
  if (start < utf8.size()) AppendStatement(statements, QString::fromStdString(utf8.substr(start)));
  return statements;
}

QStringList SplitGoBatches(const QString& script) {
  static const QRegularExpression kGoLine(QStringLiteral("^\\s*go\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  QStringList batches;
  QString current;
  const QStringList lines = script.split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    QString bare = line;
    if (bare.endsWith(QLatin1Char('\r'))) bare.chop(1);
    if (kGoLine.match(bare).hasMatch()) {
      AppendStatement(batches, current);
      current.clear();
    } else {
      current += line + QLatin1Char('\n');
    }
  }
  AppendStatement(batches, current);
  return batches;
}
