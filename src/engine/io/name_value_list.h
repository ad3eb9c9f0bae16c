#pragma once
// An ordered list of name=value pairs, looked up by name (exact, first match).
// Column types, nullability, defaults and per-column formats are kept this way so
// that a name holding "=" cannot be confused with its value.
#include <QList>
#include <QString>
#include <QStringList>

class TNameValueList {
 public:
  struct Entry {
    QString Name;
    QString Value;
  };

  // Sets the value of an existing name, or appends the pair at the end.
  void SetValue(const QString& name, const QString& value);
  // Appends without looking for an existing name.
  void Add(const QString& name, const QString& value) { FEntries.append({name, value}); }
  QString Value(const QString& name) const;
  int IndexOfName(const QString& name) const;
  bool Contains(const QString& name) const { return IndexOfName(name) >= 0; }
  void Clear() { FEntries.clear(); }

  int Count() const { return int(FEntries.size()); }
  bool IsEmpty() const { return FEntries.isEmpty(); }
  const Entry& At(int index) const { return FEntries.at(index); }
  QStringList Names() const;
  // "name=value" per pair, in order.
  QStringList ToLines() const;

  QList<Entry>::const_iterator begin() const { return FEntries.begin(); }
  QList<Entry>::const_iterator end() const { return FEntries.end(); }
  bool operator==(const TNameValueList& other) const;

 private:
  QList<Entry> FEntries;
};
