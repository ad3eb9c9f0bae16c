#include "sink/sheet_name_rules.h"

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
  return result;
}

QString LeftCharacters(const QString& text, int count) {
  if (count >= text.size()) return text;
  if (count > 0 && text.at(count - 1).isHighSurrogate()) --count;
  return text.left(count);
}

QString ContinuationSheetName(const QString& baseName, int counter) {
  const QString suffix = QLatin1Char('_') + QString::number(counter);
  return LeftCharacters(baseName, kMaxSheetNameLength - int(suffix.size())) + suffix;
}
