/*
 * Collects DEFINE name=value entries from a script text and replaces "&&name" references with
 * them, changing the text in place. CollectDefines must run first; ReplaceDefinedValues does
 * nothing while no entries are collected.
 */
#include "db/defined_values_parser.h"

#include <QRegularExpression>

namespace {

bool IsSeparator(QChar c) {
  // Only codes 1 through 32 separate tokens; code 0 does not.
  return c.unicode() >= 1 && c.unicode() <= 32;
}

}  // namespace

QStringList TDefinedValuesParser::Tokens(const QString& text) {
  QStringList tokens;
  const qsizetype n = text.size();
  qsizetype i = 0;
  const QChar quote = QLatin1Char('"');
  for (;;) {
    for (;;) {
      while (i < n && IsSeparator(text.at(i))) ++i;
      // An empty pair of quotes between tokens is skipped, so it never produces an empty token.
      if (i + 1 < n && text.at(i) == quote && text.at(i + 1) == quote) {
        i += 2;
        continue;
      }
      break;
    }
    if (i >= n) break;
    QString token;
    while (i < n && !IsSeparator(text.at(i))) {
      if (text.at(i) == quote) {
        ++i;
        while (i < n && text.at(i) != quote) token += text.at(i++);
        if (i < n) ++i;
      } else {
        token += text.at(i++);
      }
    }
    tokens.append(token);
  }
  return tokens;
}

void TDefinedValuesParser::CollectDefines() {
  FValues.clear();
  static const QRegularExpression kDefine(QStringLiteral("DEFINE.*"));
  const QStringList lines = FLines->split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    QRegularExpressionMatchIterator it = kDefine.globalMatch(line);
    while (it.hasNext()) {
      QString matched = it.next().captured(0);
      // Blanks next to "=" are removed first, so "a = 1" stays the single token a=1.
      matched.replace(QStringLiteral(" ="), QStringLiteral("="));
      matched.replace(QStringLiteral("= "), QStringLiteral("="));
      const QStringList tokens = Tokens(matched);
      // Token 0 is the DEFINE word (with anything joined to it), so entries start at index 1.
      for (qsizetype t = 1; t < tokens.size(); ++t) FValues.append(tokens.at(t));
    }
  }
}

void TDefinedValuesParser::ReplaceDefinedValues() {
  if (FValues.isEmpty()) return;
  // Group 1 captures the name without the "&&".
  static const QRegularExpression kReference(QStringLiteral("&&([\\d|\\w]+)"));
  QRegularExpressionMatchIterator it = kReference.globalMatch(*FLines);
  while (it.hasNext()) {
    const QString name = it.next().captured(1);
    for (const QString& entry : FValues) {
      const qsizetype eq = entry.indexOf(QLatin1Char('='));
      if (eq < 0 || entry.left(eq).compare(name, Qt::CaseInsensitive) != 0) continue;
      // Every occurrence of this reference in the text is replaced at once, by the first entry
      // whose name matches.
      FLines->replace(QStringLiteral("&&") + name, entry.mid(eq + 1));
      break;
    }
  }
}

QString TDefinedValuesParser::AskValue(const QString& name) const {
  QString value;
  if (!FAskHandler) return value;
  const QString prompt = QStringLiteral("Enter value for \"") + name + QStringLiteral("\"");
  // A handler returning false counts as cancelled and gives the empty text.
  if (!FAskHandler(prompt, value)) return QString();
  return value;
}
