// Settings declared once as a table of fields: each stored form written and
// read back, the keys of older versions, defaults for missing or broken values,
// parts written only while their condition holds, and comparison and copying
// that see every field.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "base/ini_fields.h"
#include "base/ini_file.h"
#include "qt_test_support.h"

namespace {

// A nested settings object with its own field table; its keys are written into the owner's
// section.
class TPart : public TObject {
 public:
  QString FHost;
  static const TIniFields& Fields() {
    // The function-local static builds the table once, on first use.
    static const TIniFields fields = TIniFieldsOf<TPart>().Text("Host", &TPart::FHost);
    return fields;
  }
  void SaveToIni(TIniFile& ini, const QString& section) const {
    SaveIniFields(Fields(), *this, ini, section);
  }
  void LoadFromIni(const TIniFile& ini, const QString& section) {
    LoadIniFields(Fields(), *this, ini, section);
  }
};

class TSettings : public TObject {
 public:
  QString FName;
  int FCount = 7;
  bool FFlag = false;
  bool FBool = false;
  QStringList FItems;
  QString FSql;
  int FTwice = 0;  // stored as its half
  bool FUsePart = false;
  std::unique_ptr<TPart> FPart = std::make_unique<TPart>();

  static const TIniFields& Fields() {
    using T = TSettings;
    // The table order is the write order. Name falls back to its older keys and then to "none",
    // Count defaults to 7, and the Custom entry supplies a writer, a reader, an empty argument and
    // a copier. The Part entry is written and read only while its lambda returns true.
    static const TIniFields fields =
        TIniFieldsOf<T>()
            .Text("Name", &T::FName, "none", {"OldName", "OlderName"})
            .Integer("Count", &T::FCount, 7)
            .Flag("Flag", &T::FFlag)
            .Bool("Bool", &T::FBool)
            .List("Items", &T::FItems)
            .Lines("Sql", &T::FSql)
            .Custom(
                "Half", [](const T& s) { return QString::number(s.FTwice / 2); },
                [](T& s, const TIniFile& ini, const QString& section) {
                  // Reading doubles the stored half, so Half=4 loads as 8; odd values lose their
                  // remainder when written, so 7 is stored as 3.
                  s.FTwice = 2 * ini.ReadInteger(section, "Half", 0);
                },
                {}, [](T& s, const T& other) { s.FTwice = other.FTwice; })
            .Bool("UsePart", &T::FUsePart)
            .Part(&T::FPart, [](const T& s) { return s.FUsePart; });
    return fields;
  }
};

// Removing the file first means the text holds only what SaveIniFields wrote.
QString Saved(const TSettings& settings, const QString& file) {
  QFile::remove(file);
  TIniFile ini(file);
  SaveIniFields(TSettings::Fields(), settings, ini, "S");
  return ini.Text();
}

TSettings Loaded(const QString& file, const QString& text) {
  QFile f(file);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
  f.close();
  TSettings settings;
  LoadIniFields(TSettings::Fields(), settings, TIniFile(file), "S");
  return settings;
}

TEST(IniFields, EveryFormIsWrittenInTableOrderAndReadBack) {
  testsupport::TempFolder temp;
  const QString file = temp.file("s.ini");
  TSettings settings;
  settings.FName = "n";
  settings.FCount = 12;
  settings.FFlag = true;
  settings.FBool = true;
  settings.FItems = {"a", "b"};
  settings.FSql = "select 1\r\nfrom t";
  settings.FTwice = 8;
  const QString text = Saved(settings, file);
  // Flag is stored as -1 and Bool as 1, the list is joined with "|", line breaks in Lines become
  // "{<br>}", and every line ends in CRLF.
  EXPECT_EQ(text,
            "[S]\r\nName=n\r\nCount=12\r\nFlag=-1\r\nBool=1\r\nItems=a|b\r\n"
            "Sql=select 1{<br>}from t\r\nHalf=4\r\nUsePart=0\r\n");

  const TSettings loaded = Loaded(file, text);
  EXPECT_TRUE(SameIniFields(TSettings::Fields(), loaded, settings));
  // Lines restores the CRLF that was stored as "{<br>}".
  EXPECT_EQ(loaded.FSql, settings.FSql);
  EXPECT_EQ(loaded.FTwice, 8);
}

TEST(IniFields, MissingBrokenAndOlderValues) {
  testsupport::TempFolder temp;
  const QString file = temp.file("s.ini");
  struct Case {
    const char* text;
    QString name;
    int count;
    bool flag;
    QStringList items;
  } cases[] = {
      {"[S]\r\n", "none", 7, false, {}},
      {"[S]\r\nCount=x\r\nFlag=maybe\r\nItems=\r\n", "none", 7, false, {}},
      {"[S]\r\nName=\r\nOlderName=older\r\nFlag=TRUE\r\n", "older", 7, true, {}},
      {"[S]\r\nOldName=old\r\nOlderName=older\r\nFlag=1\r\nItems=x\r\n", "old", 7, true, {"x"}},
      {"[S]\r\nName=new\r\nOldName=old\r\nCount=-3\r\nFlag=0\r\n", "new", -3, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TSettings loaded = Loaded(file, c.text);
    EXPECT_EQ(loaded.FName, c.name);
    EXPECT_EQ(loaded.FCount, c.count);
    EXPECT_EQ(loaded.FFlag, c.flag);
    EXPECT_EQ(loaded.FItems, c.items);
  }
}

TEST(IniFields, APartIsWrittenAndReadOnlyWhileItsConditionHolds) {
  testsupport::TempFolder temp;
  const QString file = temp.file("s.ini");
  TSettings settings;
  settings.FPart->FHost = "gate";
  EXPECT_FALSE(Saved(settings, file).contains("Host="));
  settings.FUsePart = true;
  const QString text = Saved(settings, file);
  // The part's keys follow the condition field in the same section.
  EXPECT_TRUE(text.endsWith("UsePart=1\r\nHost=gate\r\n")) << text.toStdString();
  EXPECT_EQ(Loaded(file, text).FPart->FHost, "gate");
  // With UsePart=0, the Host line still in the text is ignored on load.
  EXPECT_EQ(Loaded(file, QString(text).replace("UsePart=1", "UsePart=0")).FPart->FHost, "");
}

TEST(IniFields, ComparisonAndCopySeeEveryField) {
  // Each change touches exactly one field, so the loop shows that both comparison and copying
  // cover every field, including the Custom one through its copier.
  const std::function<void(TSettings&)> changes[] = {
      [](TSettings& s) { s.FName = "other"; }, [](TSettings& s) { s.FCount = 8; },
      [](TSettings& s) { s.FFlag = true; },    [](TSettings& s) { s.FBool = true; },
      [](TSettings& s) { s.FItems = {"z"}; },  [](TSettings& s) { s.FSql = "x"; },
      [](TSettings& s) { s.FTwice = 6; },      [](TSettings& s) { s.FUsePart = true; },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    TSettings a, b;
    changes[i](b);
    EXPECT_FALSE(SameIniFields(TSettings::Fields(), a, b));
    AssignIniFields(TSettings::Fields(), a, b);
    EXPECT_TRUE(SameIniFields(TSettings::Fields(), a, b));
  }
  TSettings a, b;
  a.FUsePart = b.FUsePart = true;
  b.FPart->FHost = "elsewhere";
  // Parts are left out of the comparison when they have no SameAs.
  EXPECT_TRUE(SameIniFields(TSettings::Fields(), a, b)) << "parts without SameAs compare equal";
}

}  // namespace
