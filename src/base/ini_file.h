#pragma once
// The INI container of session files and other settings files, read and
// updated in place: a write replaces the value of its key, appends a missing key
// at the end of its section or a missing section at the end of the file, and
// keeps every other line (comments, foreign keys, other sections) as it was.
//
// Sections and keys compare without regard to letter case; the first of equal
// sections or keys wins. Values are trimmed of surrounding blanks when read.
// Lines starting with ";" and lines without "=" are kept but never read.
//
// The file is read once at construction (a missing file reads as empty); writes
// change the text in memory until UpdateFile writes it back (through a temporary
// file, see WriteTextFileAtomically). The file keeps its encoding and line ends;
// a new file is UTF-8 with CRLF line ends.
//
// Reading never fails: a missing key, or text where a number belongs, reads as
// the default.
#include <QString>
#include <QStringList>

#include "base/text_file.h"

class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);
  virtual ~TIniFile() = default;

  const QString& FileName() const { return FFileName; }

  virtual QString ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const;
  // Decimal text with an optional sign; anything else reads as the default.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  // An integer: 0 is false, any other number true; anything else the default.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // The keys of a section, in file order.
  QStringList ReadSection(const QString& section) const;
  QStringList ReadSections() const;

  // A value never spans lines: line breaks inside it are stored as "{<br>}".
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  // "1" for true, "0" for false.
  void WriteBool(const QString& section, const QString& key, bool value);
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);

  bool IsModified() const { return FModified; }
  // Writes the text back when it was changed. Raises Exception on failure.
  void UpdateFile();

  // The whole text as it would be written.
  QString Text() const;

 private:
  struct SectionRange {
    int Header = -1;  // index of the header line; -1 when the section is missing
    int End = 0;      // index after the section's last line
  };

  SectionRange FindSection(const QString& section) const;
  int FindKey(const SectionRange& range, const QString& key, QString* value) const;

  QString FFileName;
  QStringList FLines;
  QString FLineBreak = QStringLiteral("\r\n");
  TTextEncoding FEncoding = TTextEncoding::Utf8;
  bool FEndsWithLineBreak = true;
  bool FModified = false;
};
