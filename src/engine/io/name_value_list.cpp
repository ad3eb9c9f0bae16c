/*
 * Keeps name=value pairs in insertion order with a linear, exact, case-sensitive lookup. When Add
 * has put in duplicates, the first entry with a name wins.
 */
#include "engine/io/name_value_list.h"

void TNameValueList::SetValue(const QString& name, const QString& value) {
  const int index = IndexOfName(name);
  if (index >= 0)
    FEntries[index].Value = value;
  else
    Add(name, value);
}

QString TNameValueList::Value(const QString& name) const {
  const int index = IndexOfName(name);
  // A missing name and an empty value both give an empty string; Contains tells them apart.
  return index >= 0 ? FEntries.at(index).Value : QString();
}

int TNameValueList::IndexOfName(const QString& name) const {
  for (int i = 0; i < FEntries.size(); ++i)
    if (FEntries.at(i).Name == name) return i;
  return -1;
}

QStringList TNameValueList::Names() const {
  QStringList names;
  names.reserve(FEntries.size());
  for (const Entry& entry : FEntries) names.append(entry.Name);
  return names;
}

QStringList TNameValueList::ToLines() const {
  QStringList lines;
  lines.reserve(FEntries.size());
  for (const Entry& entry : FEntries) lines.append(entry.Name + QLatin1Char('=') + entry.Value);
  return lines;
}

bool TNameValueList::operator==(const TNameValueList& other) const {
  // Order matters: the same pairs in a different order compare unequal.
  if (FEntries.size() != other.FEntries.size()) return false;
  for (int i = 0; i < FEntries.size(); ++i)
    if (FEntries.at(i).Name != other.FEntries.at(i).Name ||
        FEntries.at(i).Value != other.FEntries.at(i).Value)
      return false;
  return true;
}
