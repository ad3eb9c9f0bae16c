/*
 * Keeps an INI file as the list of its lines and answers every read and write by scanning that
 * list. The constructor splits the decoded text into lines and records the encoding, the line
 * break in use and whether the text ended with one; Text joins the lines back the same way for
 * UpdateFile. Reads and writes go through FindSection, which gives the header index and the index
 * past the section's last line, and FindKey, which scans only the lines in that range. Writes edit
 * the list and set FModified, which UpdateFile checks and clears.
 */
#include "base/ini_file.h"

#include <QRegularExpression>

namespace {

// Replaces each line break in a written value; reads return the mark as it stands and do not turn
// it back into a break.
const QString kLineBreakMark = QStringLiteral("{<br>}");

// Callers pass trimmed text, so leading blanks cannot hide the ';'.
bool IsComment(const QString& trimmed) {
  return trimmed.startsWith(QLatin1Char(';'));
}

// The section name of a header line, or a null string for any other line.
QString HeaderName(const QString& line) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(QLatin1Char('['))) return {};
  const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
  if (close < 0) return {};
  // Anything after the first ']' is ignored, so "[Main] ; note" names "Main".
  QString name = trimmed.mid(1, close - 1).trimmed();
  // Callers treat only a null result as "not a header", so an empty name from "[]" is made
  // non-null and still counts as a header.
  if (name.isNull()) name = QLatin1String("");
  return name;
}

bool SplitKeyLine(const QString& line, QString* key, QString* value) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  // No '=' at all, or '=' as the first character, means no key. Only the first '=' splits, so "
  // Name = a=b " gives key "Name" and value "a=b".
  if (equals <= 0) return false;
  const QString left = line.left(equals).trimmed();
  // A commented line such as ";Key=1", or one with only blanks before '=', is not a key.
  if (left.isEmpty() || IsComment(left)) return false;
  *key = left;
  // *value is written for every key line that parses. FindKey passes its pointer here on each line
  // it scans, so the value is that key's only when FindKey returns an index.
  if (value) *value = line.mid(equals + 1).trimmed();
  return true;
}

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString OneLine(const QString& value) {
  if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))) return value;
  // "\r\n" comes first so a CRLF pair becomes one mark, not two: "a\r\nb" becomes "a{<br>}b".
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  QString result = value;
  return result.replace(lineBreak, kLineBreakMark);
}

bool ParseInteger(const QString& text, int* result) {
  bool ok = false;
  // Base 10 only. Empty text and numbers outside the int range fail, and *result is left unchanged
  // on failure.
  const int value = text.trimmed().toInt(&ok, 10);
  if (ok) *result = value;
  return ok;
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {
  TTextFileContent content;
  // A file that cannot be read, or is empty, keeps the member defaults and starts with no lines.
  if (!ReadTextFile(fileName, content) || content.Text.isEmpty()) return;
  FEncoding = content.Encoding;
  const QString& text = content.Text;
  // LF is used only when the text has LF and no CRLF at all; mixed or CR-only text keeps CRLF for
  // new lines.
  if (!text.contains(QStringLiteral("\r\n")) && text.contains(QLatin1Char('\n')))
    FLineBreak = QStringLiteral("\n");
  FEndsWithLineBreak = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  FLines = text.split(lineBreak);
  // Splitting "a\nb\n" gives "a", "b" and an empty last piece. That piece is dropped because Text
  // adds the final break back.
  if (FEndsWithLineBreak) FLines.removeLast();
}

TIniFile::SectionRange TIniFile::FindSection(const QString& section) const {
  SectionRange range;
  const int count = int(FLines.size());
  for (int i = 0; i < count; ++i) {
    const QString name = HeaderName(FLines.at(i));
    // The first matching header wins; a later section with the same name is never read or written.
    if (!name.isNull() && SameName(name, section)) {
      range.Header = i;
      break;
    }
  }
  if (range.Header < 0) return range;
  range.End = range.Header + 1;
  while (range.End < count && HeaderName(FLines.at(range.End)).isNull()) ++range.End;
  return range;
}

int TIniFile::FindKey(const SectionRange& range, const QString& key, QString* value) const {
  if (range.Header < 0) return -1;
  QString lineKey;
  for (int i = range.Header + 1; i < range.End; ++i)
    if (SplitKeyLine(FLines.at(i), &lineKey, value) && SameName(lineKey, key)) return i;
  return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
  QString value;
  if (FindKey(FindSection(section), key, &value) < 0) return defaultValue;
  return value;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  int value = defaultValue;
  // ReadString is virtual, so a subclass's override applies here too. A missing key yields a null
  // string, which fails to parse, so the default comes back.
  if (!ParseInteger(ReadString(section, key, QString()), &value)) return defaultValue;
  return value;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  // "2" reads as true, "0" as false, and "yes" fails to parse, which gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const {
  return FindSection(section).Header >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindKey(FindSection(section), key, nullptr) >= 0;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  const SectionRange range = FindSection(section);
  if (range.Header < 0) return keys;
  QString key;
  for (int i = range.Header + 1; i < range.End; ++i)
    if (SplitKeyLine(FLines.at(i), &key, nullptr)) keys.append(key);
  return keys;
}

QStringList TIniFile::ReadSections() const {
  QStringList sections;
  for (const QString& line : FLines) {
    const QString name = HeaderName(line);
    // Duplicate and empty section names are all listed.
    if (!name.isNull()) sections.append(name);
  }
  return sections;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString line = key + QLatin1Char('=') + OneLine(value);
  SectionRange range = FindSection(section);
  // A missing section is added at the end of the file, with its name spelled as given.
  if (range.Header < 0) {
    FLines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    FLines.append(line);
    FModified = true;
    return;
  }
  QString oldValue;
  const int at = FindKey(range, key, &oldValue);
  if (at >= 0) {
    QString oldKey;
    // The key keeps its spelling from the file, so writing "name" over "Name = 1" gives "Name=..."
    // with the blanks around '=' dropped.
    SplitKeyLine(FLines.at(at), &oldKey, nullptr);
    const QString replaced = oldKey + QLatin1Char('=') + OneLine(value);
    // Writing the same text again leaves FModified unchanged, so UpdateFile then writes nothing.
    if (FLines.at(at) != replaced) {
      FLines[at] = replaced;
      FModified = true;
    }
    return;
  }
  // After the section's last non-blank line, so blank lines before the next
  // section stay where they are.
  int insertAt = range.End;
  while (insertAt > range.Header + 1 && FLines.at(insertAt - 1).trimmed().isEmpty()) --insertAt;
  FLines.insert(insertAt, line);
  FModified = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  const int at = FindKey(FindSection(section), key, nullptr);
  if (at < 0) return;
  // Only the first matching line is removed; a later line with the same key then becomes the one
  // that is read.
  FLines.removeAt(at);
  FModified = true;
}

void TIniFile::EraseSection(const QString& section) {
  const SectionRange range = FindSection(section);
  if (range.Header < 0) return;
  // Removes the header and everything up to the next header, including that section's comments and
  // blank lines.
  FLines.remove(range.Header, range.End - range.Header);
  FModified = true;
}

QString TIniFile::Text() const {
  QString text = FLines.join(FLineBreak);
  // An empty list gives empty text with no break, even when the flag is set.
  if (FEndsWithLineBreak && !FLines.isEmpty()) text += FLineBreak;
  return text;
}

void TIniFile::UpdateFile() {
  // Unchanged text is never written, so read-only use does not create a missing file.
  if (!FModified) return;
  // If the write throws, FModified stays set, so a later call writes again.
  WriteTextFileAtomically(FFileName, EncodeText(Text(), FEncoding));
  FModified = false;
}
