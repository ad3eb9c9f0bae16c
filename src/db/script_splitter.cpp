#include "db/script_splitter.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <string>

namespace {

// Whether the text holds only blanks, ";" and comments ("#" starts one too
// when `hashComments`).
bool IsBlank(const QString& text, bool hashComments) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text.at(i);
    if (c.isSpace() || c == QLatin1Char(';')) {
      ++i;
    } else if ((c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) ||
               (hashComments && c == QLatin1Char('#'))) {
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

void AppendStatement(QStringList& statements, const QString& piece, bool hashComments = false) {
  if (!IsBlank(piece, hashComments)) statements.append(piece.trimmed());
}

}  // namespace

bool IsBlankSql(const QString& text) {
  return IsBlank(text, false);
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

namespace {

bool IsIdentifierStart(QChar c) {
  return c.isLetter() || c == QLatin1Char('_');
}

bool IsIdentifierChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end (one past) of a dollar-quote tag starting at `at` ("$$", "$body$"), or
// -1 when the "$" there opens none (a parameter such as $1, or a "$" inside a name).
qsizetype DollarTagEnd(const QString& text, qsizetype at) {
  qsizetype i = at + 1;
  if (i < text.size() && text.at(i) != QLatin1Char('$')) {
    if (!IsIdentifierStart(text.at(i))) return -1;
    while (i < text.size() && IsIdentifierChar(text.at(i)) && text.at(i) != QLatin1Char('$')) ++i;
  }
  if (i >= text.size() || text.at(i) != QLatin1Char('$')) return -1;
  return i + 1;
}

// The end (one past) of a quoted run that starts at `at` with `quote`; a
// doubled quote stays inside; `backslashes`: a backslash escapes the next
// character (E'...' strings).
qsizetype QuotedEnd(const QString& text, qsizetype at, QChar quote, bool backslashes) {
  qsizetype i = at + 1;
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (backslashes && c == QLatin1Char('\\')) {
      i += 2;
    } else if (c == quote) {
      if (i + 1 < text.size() && text.at(i + 1) == quote) {
        i += 2;
      } else {
        return i + 1;
      }
    } else {
      ++i;
    }
  }
  return text.size();
}

// The end (one past) of a block comment starting at `at`; comments nest.
qsizetype BlockCommentEnd(const QString& text, qsizetype at) {
  int depth = 0;
  qsizetype i = at;
  while (i < text.size()) {
    if (text.at(i) == QLatin1Char('/') && i + 1 < text.size() &&
        text.at(i + 1) == QLatin1Char('*')) {
      ++depth;
      i += 2;
    } else if (text.at(i) == QLatin1Char('*') && i + 1 < text.size() &&
               text.at(i + 1) == QLatin1Char('/')) {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return text.size();
}

}  // namespace

QStringList SplitPostgresScript(const QString& script) {
  QStringList statements;
  const qsizetype n = script.size();
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < n) {
    const QChar c = script.at(i);
    const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
    if (c == QLatin1Char(';')) {
      AppendStatement(statements, script.mid(start, i - start));
      start = ++i;
    } else if (c == QLatin1Char('\'')) {
      // E'...' (an "E" that does not end a longer name) takes backslash escapes.
      const bool escaped =
          i > 0 && (script.at(i - 1) == QLatin1Char('E') || script.at(i - 1) == QLatin1Char('e')) &&
          (i < 2 || !IsIdentifierChar(script.at(i - 2)));
      i = QuotedEnd(script, i, c, escaped);
    } else if (c == QLatin1Char('"')) {
      i = QuotedEnd(script, i, c, false);
    } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
      while (i < n && script.at(i) != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      i = BlockCommentEnd(script, i);
    } else if (c == QLatin1Char('$') && (i == 0 || !IsIdentifierChar(script.at(i - 1)))) {
      const qsizetype tagEnd = DollarTagEnd(script, i);
      if (tagEnd < 0) {
        ++i;
        continue;
      }
      const QString tag = script.mid(i, tagEnd - i);
      const qsizetype close = script.indexOf(tag, tagEnd);
      i = close < 0 ? n : close + tag.size();
    } else if (IsIdentifierChar(c)) {
      // A whole name at once, so a "$" inside it is not taken for a quote.
      while (i < n && IsIdentifierChar(script.at(i))) ++i;
    } else {
      ++i;
    }
  }
  AppendStatement(statements, script.mid(start));
  return statements;
}

namespace {

// A "DELIMITER x" line of the MySQL client starting at `at` (the start of a
// line with only blanks before it in the statement): its end (after the line
// break) and the new delimiter; -1 when there is none.
qsizetype DelimiterCommandEnd(const QString& text, qsizetype at, QString& delimiter) {
  static const QString kWord = QStringLiteral("delimiter");
  if (text.mid(at, kWord.size()).compare(kWord, Qt::CaseInsensitive) != 0) return -1;
  qsizetype i = at + kWord.size();
  if (i >= text.size() || (text.at(i) != QLatin1Char(' ') && text.at(i) != QLatin1Char('\t')))
    return -1;
  qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), i);
  if (lineEnd < 0) lineEnd = text.size();
  const QString word = text.mid(i, lineEnd - i).trimmed().section(QLatin1Char(' '), 0, 0);
  if (word.isEmpty()) return -1;
  delimiter = word;
  return lineEnd < text.size() ? lineEnd + 1 : lineEnd;
}

bool OnlyBlanks(const QString& text, qsizetype from, qsizetype to) {
  for (qsizetype i = from; i < to; ++i)
    if (!text.at(i).isSpace()) return false;
  return true;
}

}  // namespace

QStringList SplitMySqlScript(const QString& script) {
  QStringList statements;
  const qsizetype n = script.size();
  QString delimiter = QStringLiteral(";");
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < n) {
    const QChar c = script.at(i);
    const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
    if ((c == QLatin1Char('d') || c == QLatin1Char('D')) && OnlyBlanks(script, start, i) &&
        (i == 0 || script.at(i - 1) == QLatin1Char('\n'))) {
      const qsizetype end = DelimiterCommandEnd(script, i, delimiter);
      if (end >= 0) {
        start = i = end;
        continue;
      }
      ++i;
    } else if (script.mid(i, delimiter.size()) == delimiter) {
      AppendStatement(statements, script.mid(start, i - start), true);
      start = i += delimiter.size();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      i = QuotedEnd(script, i, c, true);
    } else if (c == QLatin1Char('`')) {
      i = QuotedEnd(script, i, c, false);
    } else if (c == QLatin1Char('#') || (c == QLatin1Char('-') && next == QLatin1Char('-') &&
                                         (i + 2 >= n || script.at(i + 2).isSpace()))) {
      while (i < n && script.at(i) != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      // Block comments do not nest here.
      const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else {
      ++i;
    }
  }
  AppendStatement(statements, script.mid(start), true);
  return statements;
}
