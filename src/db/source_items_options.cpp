/*
 * Stores a list of chosen item names in one comma-separated field and reads it back, accepting
 * older keys. ToDelimitedText quotes any name with blanks, control characters, commas or quotes,
 * and FromDelimitedText undoes that quoting. The loader tries SelectedItems, Tables and
 * Collections in turn, then falls back to the pipe-separated TableMaps entries, keeping only those
 * flagged true.
 */
#include "db/source_items_options.h"

#include "base/exception.h"
#include "base/ini_file.h"

namespace {

bool NeedsQuotes(const QString& item) {
  for (QChar c : item)
    if (c.unicode() <= 0x20 || c == QLatin1Char(',') || c == QLatin1Char('"')) return true;
  return false;
}

bool ParseBoolText(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  // Besides True/False in any letter case, any number is accepted and only zero is false, so "1"
  // and "-1" are both true.
  const double number = t.toDouble(&ok);
  if (!ok)
    throw Exception(QLatin1Char('\'') + text + QStringLiteral("' is not a valid boolean value"));
  return number != 0;
}

}  // namespace

QString ToDelimitedText(const QStringList& items) {
  QStringList parts;
  for (const QString& item : items) {
    if (!NeedsQuotes(item)) {
      parts.append(item);
      continue;
    }
    QString quoted = item;
    // Example: a"b becomes "a""b", and x,y becomes "x,y".
    parts.append(QLatin1Char('"') + quoted.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                 QLatin1Char('"'));
  }
  return parts.join(QLatin1Char(','));
}

QStringList FromDelimitedText(const QString& text) {
  QStringList items;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    while (i < n && text.at(i).isSpace()) ++i;
    QString item;
    if (i < n && text.at(i) == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (text.at(i) == QLatin1Char('"')) {
          if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
            item += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text.at(i++);
      }
      while (i < n && text.at(i) != QLatin1Char(',')) ++i;
    } else {
      const qsizetype comma = text.indexOf(QLatin1Char(','), i);
      const qsizetype end = comma < 0 ? n : comma;
      item = text.mid(i, end - i).trimmed();
      i = end;
    }
    items.append(item);
    if (i < n && text.at(i) == QLatin1Char(',')) {
      ++i;
      // A comma at the very end means one more, empty item: "a," gives two items.
      if (i == n) items.append(QString());
    }
  }
  return items;
}

QStringList ParseTableMaps(const QString& text) {
  QStringList names;
  if (text.isEmpty()) return names;
  for (const QString& entry : text.split(QLatin1Char('|'))) {
    if (entry.isEmpty()) continue;
    const qsizetype hash = entry.indexOf(QLatin1Char('#'));
    // Each entry is a flag, '#', then the name; example: "True#Orders|0#Items" keeps only Orders.
    if (hash < 0) throw Exception(QStringLiteral("List index out of bounds (1)"));
    if (ParseBoolText(entry.left(hash))) names.append(entry.mid(hash + 1));
  }
  return names;
}

// "SelectedItems": the names, comma-separated. Older files have "Tables",
// "Collections" or "TableMaps" instead.
const TIniFields& TSourceItemsOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TSourceItemsOptions>().Custom(
      QStringLiteral("SelectedItems"),
      [](const TSourceItemsOptions& model) { return ToDelimitedText(model.FItems); },
      [](TSourceItemsOptions& model, const TIniFile& ini, const QString& section) {
        for (const char* key : {"SelectedItems", "Tables", "Collections"}) {
          model.FItems = FromDelimitedText(ini.ReadString(section, QLatin1String(key), QString()));
          // The first key that yields any item wins; an empty list moves on to the next older key.
          if (!model.FItems.isEmpty()) return;
        }
        model.FItems =
            ParseTableMaps(ini.ReadString(section, QStringLiteral("TableMaps"), QString()));
      },
      [](const TSourceItemsOptions& model, const TSourceItemsOptions& other) {
        return model.FItems == other.FItems;
      },
      [](TSourceItemsOptions& model, const TSourceItemsOptions& other) {
        model.FItems = other.FItems;
      });
  return fields;
}
