/*
 * Turns configured names into sheet names: CleanSheetName swaps forbidden characters and trims
 * apostrophes, SheetBaseName cuts that to the base length and guards reserved and blank names, and
 * ContinuationSheetName derives later sheets' names from that base.
 */
#include "sink/sheet_name_rules.h"

namespace {

// Only runs of apostrophes at either end go, so "'a'b'" becomes "a'b" and "'''" becomes empty.
QString StripApostrophes(const QString& name) {
  qsizetype first = 0;
  qsizetype last = name.size();
  while (first < last && name.at(first) == QLatin1Char('\'')) ++first;
  while (last > first && name.at(last - 1) == QLatin1Char('\'')) --last;
  return name.mid(first, last - first);
}

}  // namespace

QString CleanSheetName(const QString& name) {
  QString result = name;
  for (QChar& ch : result) {
    switch (ch.unicode()) {
      case u':':
      case u'\\':
      case u'/':
      case u'?':
      case u'*':
      case u'[':
      case u']':
        ch = QLatin1Char('_');
        break;
      default:
        break;
    }
  }
  return StripApostrophes(result);
}

QString LeftCharacters(const QString& text, int count) {
  if (count >= text.size()) return text;
  // A cut between a high surrogate and its low half would leave half a character, so the cut moves
  // one unit left.
  if (count > 0 && text.at(count - 1).isHighSurrogate()) --count;
  return text.left(count);
}

QString SheetBaseName(const QString& name) {
  QString base = StripApostrophes(LeftCharacters(CleanSheetName(name), kSheetBaseNameLength));
  if (base.trimmed().isEmpty()) return QString();
  if (base.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0) base += QLatin1Char('_');
  return base;
}

QString ContinuationSheetName(const QString& baseName, int counter) {
  const QString suffix = QLatin1Char('_') + QString::number(counter);
  // Counter 7 gives "_7", so the base keeps at most 29 units; counter 1234 gives "_1234", leaving
  // 26.
  return LeftCharacters(baseName, kMaxSheetNameLength - int(suffix.size())) + suffix;
}
