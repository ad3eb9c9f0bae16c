// The INI container of session files: reading, defaults, encodings and the
// update in place that keeps every line it does not write.
#include <gtest/gtest.h>

#include <QFile>

#include "base/exception.h"
#include "base/ini_file.h"
#include "base/my_ini_file.h"
#include "qt_test_support.h"

namespace {

// ASSERT_TRUE returns only from this helper on failure.
void WriteBytes(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray ReadBytes(const QString& fileName) {
  QFile file(fileName);
  // A file that cannot be opened reads as empty bytes.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// File content, the section and key to look up, and the value expected with "def" as the default.
struct ReadCase {
  const char* content;
  const char* section;
  const char* key;
  const char* expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsValuesOrFallsBackToTheDefault) {
  testsupport::TempFolder temp;
  const QString name = temp.file(QStringLiteral("a.ini"));
  WriteBytes(name, GetParam().content);
  const TIniFile ini(name);
  EXPECT_EQ(ini.ReadString(QString::fromUtf8(GetParam().section), QString::fromUtf8(GetParam().key),
                           QStringLiteral("def")),
            QString::fromUtf8(GetParam().expected));
}

// Section and key lookup ignores case and key names are trimmed, and so are values. A commented
// line is no key, malformed lines and an unclosed header are skipped, and keys do not leak across
// sections. The first of duplicate keys wins, an empty value is returned instead of the default,
// and only the first "=" splits. A file with a leading byte-order mark reads its UTF-8 text
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(ReadCase{"[Unload]\r\nConvertType=TableToExcel\r\n", "Unload", "ConvertType",
                               "TableToExcel"},
                      ReadCase{"[unload]\nconverttype = Table To Excel \n", "UNLOAD", "ConvertType",
                               "Table To Excel"},
                      ReadCase{"[Unload]\r\nOther=1\r\n", "Unload", "ConvertType", "def"},
                      ReadCase{"[SourceDB]\r\nServer=x\r\n[Unload]\r\n", "Unload", "Server", "def"},
                      ReadCase{"[Unload]\r\n; Key=commented\r\n", "Unload", "; Key", "def"},
                      ReadCase{"garbage line\n[Unload\nKey=1\n[Unload]\nbroken\n=x\nKey=2\n",
                               "Unload", "Key", "2"},
                      ReadCase{"[Unload]\nKey=1\nKey=2\n", "Unload", "Key", "1"},
                      ReadCase{"[Unload]\nKey=\n", "Unload", "Key", ""},
                      ReadCase{"[Unload]\nKey=a=b\n", "Unload", "Key", "a=b"},
                      ReadCase{"", "Unload", "Key", "def"},
                      ReadCase{"\xEF\xBB\xBF[Unload]\r\nKey=\xC3\x84\xE2\x82\xAC\r\n", "Unload",
                               "Key", "\xC3\x84\xE2\x82\xAC"}));

struct NumberCase {
  const char* text;
  int integer;   // with default 7
  bool boolean;  // with default true
};

class IniNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(IniNumbers, NonNumbersReadAsDefaults) {
  testsupport::TempFolder temp;
  const QString name = temp.file(QStringLiteral("n.ini"));
  WriteBytes(name, QByteArray("[S]\nK=") + GetParam().text + "\n");
  const TIniFile ini(name);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 7), GetParam().integer);
  EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QStringLiteral("K"), true), GetParam().boolean);
}

// Only whole numbers within int range parse; decimals, text, empty values and too-large numbers
// give the default 7. ReadBool is false only for 0, true for other integers, and keeps the default
// for non-numbers, so "True" gives true only because the default is true.
INSTANTIATE_TEST_SUITE_P(Cases, IniNumbers,
                         ::testing::Values(NumberCase{"12", 12, true}, NumberCase{" -3 ", -3, true},
                                           NumberCase{"0", 0, false}, NumberCase{"-1", -1, true},
                                           NumberCase{"abc", 7, true}, NumberCase{"", 7, true},
                                           NumberCase{"1.5", 7, true},
                                           NumberCase{"99999999999", 7, true},
                                           NumberCase{"True", 7, true}));

TEST(IniFile, Utf16FilesAreReadAndStayUtf16WhenUpdated) {
  testsupport::TempFolder temp;
  // Builds a UTF-16 file by hand for both byte orders: the matching byte-order mark, then each
  // character split into low and high bytes in that order's sequence.
  for (const bool littleEndian : {true, false}) {
    const QString name =
        temp.file(littleEndian ? QStringLiteral("le.ini") : QStringLiteral("be.ini"));
    const QString text = QStringLiteral("[Unload]\r\nSql=select '\u00e4'\r\n");
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
      const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
      bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    WriteBytes(name, bytes);
    {
      TIniFile ini(name);
      EXPECT_EQ(ini.ReadString("Unload", "Sql", ""), QStringLiteral("select '\u00e4'"));
      ini.WriteString("Unload", "LogFile", QStringLiteral("\u00fc.log"));
      ini.UpdateFile();
    }
    const QByteArray written = ReadBytes(name);
    // The update keeps the original byte-order mark and with it the encoding, and a fresh
    // TMyIniFile reads both the old and the new value.
    EXPECT_TRUE(written.startsWith(littleEndian ? "\xFF\xFE" : "\xFE\xFF"));
    const TMyIniFile again(name);
    EXPECT_EQ(again.ReadString("Unload", "Sql", ""), QStringLiteral("select '\u00e4'"));
    EXPECT_EQ(again.ReadString("Unload", "LogFile", ""), QStringLiteral("\u00fc.log"));
  }
}

// The update rewrites only the changed value and keeps the file's own key spelling, "ConvertType",
// although it was written as "CONVERTTYPE". A new key goes after the section's last key and before
// its trailing blank line, and a new section is appended at the end. The leading blank line and
// the comment stay as they were.
TEST(IniFile, UpdateInPlaceKeepsEveryLineItDoesNotWrite) {
  testsupport::TempFolder temp;
  const QString name = temp.file(QStringLiteral("s.uld"));
  WriteBytes(name,
             "\r\n"
             "; saved by hand\r\n"
             "[Unload]\r\n"
             "ConvertType=TableToExcel\r\n"
             "Foreign=kept\r\n"
             "\r\n"
             "[SourceDB]\r\n"
             "Server=db1\r\n");
  TIniFile ini(name);
  ini.WriteString("Unload", "CONVERTTYPE", "QueryToExcel");
  ini.WriteInteger("Unload", "ErrorsToAllow", 5);
  ini.WriteBool("Convert", "MapColumns", true);
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(name), QByteArray("\r\n"
                                        "; saved by hand\r\n"
                                        "[Unload]\r\n"
                                        "ConvertType=QueryToExcel\r\n"
                                        "Foreign=kept\r\n"
                                        "ErrorsToAllow=5\r\n"
                                        "\r\n"
                                        "[SourceDB]\r\n"
                                        "Server=db1\r\n"
                                        "[Convert]\r\n"
                                        "MapColumns=1\r\n"));
}

// A new file is UTF-8 without a byte-order mark and uses CRLF; an existing LF file keeps LF for
// the lines added to it.
TEST(IniFile, NewFilesAreUtf8WithCrLfAndLfFilesStayLf) {
  testsupport::TempFolder temp;
  const QString fresh = temp.file(QStringLiteral("new.ini"));
  TIniFile ini(fresh);
  ini.WriteString("A", "K", QStringLiteral("\u00e9"));
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(fresh), QByteArray("[A]\r\nK=\xC3\xA9\r\n"));

  const QString unix = temp.file(QStringLiteral("lf.ini"));
  WriteBytes(unix, "[A]\nK=1\n");
  TIniFile lf(unix);
  lf.WriteString("A", "L", "2");
  lf.UpdateFile();
  EXPECT_EQ(ReadBytes(unix), QByteArray("[A]\nK=1\nL=2\n"));
}

// CRLF, LF and CR inside a value are each stored as "{<br>}", so text such as "[B]" inside a value
// cannot start a section; reading returns the marker, not the breaks.
TEST(IniFile, LineBreaksInAValueNeverBreakTheFile) {
  testsupport::TempFolder temp;
  const QString name = temp.file(QStringLiteral("br.ini"));
  TIniFile ini(name);
  ini.WriteString("A", "Sql", QStringLiteral("select 1\r\nfrom t\n[B]\rx=1"));
  ini.WriteString("A", "After", QStringLiteral("z"));
  ini.UpdateFile();
  const TIniFile again(name);
  EXPECT_EQ(again.ReadString("A", "Sql", ""),
            QStringLiteral("select 1{<br>}from t{<br>}[B]{<br>}x=1"));
  EXPECT_EQ(again.ReadString("A", "After", ""), QStringLiteral("z"));
  EXPECT_EQ(again.ReadSections(), QStringList{"A"});
}

// Section lookup ignores case and keys are listed in file order; after the deletions, Text holds
// only what is left, still in LF style.
TEST(IniFile, SectionsKeysAndDeletion) {
  testsupport::TempFolder temp;
  const QString name = temp.file(QStringLiteral("d.ini"));
  WriteBytes(name, "[A]\nX=1\nY=2\n[B]\nZ=3\n");
  TIniFile ini(name);
  EXPECT_EQ(ini.ReadSection("a"), (QStringList{"X", "Y"}));
  EXPECT_TRUE(ini.ValueExists("B", "z"));
  ini.DeleteKey("A", "X");
  ini.EraseSection("B");
  EXPECT_FALSE(ini.SectionExists("B"));
  EXPECT_EQ(ini.Text(), QStringLiteral("[A]\nY=2\n"));
}

// A missing parent folder is not created, so UpdateFile throws with a message that starts with the
// quoted file name.
TEST(IniFile, UnwritableFileRaises) {
  testsupport::TempFolder temp;
  TIniFile ini(temp.file(QStringLiteral("missing/folder/x.ini")));
  ini.WriteString("A", "K", "v");
  try {
    ini.UpdateFile();
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_TRUE(error.Message().startsWith("Cannot write \"")) << error.Message().toStdString();
  }
}

// TMyIniFile stops reading a value at 307200 characters. Index 307199 holds 'c', the last
// character kept, and index 307200 holds 'd', the first one dropped, so the cut value ends in 'c'.
// A value exactly kMaxValueLength long comes back whole, and plain TIniFile reads all 400000
// characters.
TEST(MyIniFile, LongValuesAreReadWholeUpToTheLimit) {
  testsupport::TempFolder temp;
  const QString name = temp.file(QStringLiteral("long.ulq"));
  const QString exact(TMyIniFile::kMaxValueLength, QLatin1Char('a'));
  QString tooLong(400000, QLatin1Char('b'));
  tooLong[307199] = QLatin1Char('c');
  tooLong[307200] = QLatin1Char('d');
  TIniFile writer(name);
  writer.WriteString("Unload", "Exact", exact);
  writer.WriteString("Unload", "Long", tooLong);
  writer.UpdateFile();

  const TMyIniFile reader(name);
  EXPECT_EQ(reader.ReadString("Unload", "Exact", ""), exact);
  const QString cut = reader.ReadString("Unload", "Long", "");
  EXPECT_EQ(cut.size(), 307200);
  EXPECT_TRUE(cut.endsWith(QLatin1Char('c')));
  EXPECT_EQ(TIniFile(name).ReadString("Unload", "Long", "").size(), 400000);
}

// The stored name is made absolute against the current folder; the leading '/' check assumes
// Unix-style paths.
TEST(MyIniFile, ExpandsARelativeNameToAFullPath) {
  const TMyIniFile ini(QStringLiteral("relative.ini"));
  EXPECT_TRUE(ini.FileName().startsWith(QLatin1Char('/')));
  EXPECT_TRUE(ini.FileName().endsWith(QStringLiteral("/relative.ini")));
}

}  // namespace
