// Exports into a workbook a spreadsheet program made, with formulas over the
// refreshed sheet, merged cells, a comment, a hyperlink, a validation, a
// conditional format, a frozen pane, widths, a chart, a picture and a defined
// name (support/rich_workbook.py builds it with xlsxwriter): what the export
// did not write stays as it was, to the byte for the package's other parts,
// and LibreOffice's recalculation follows the new rows. A package that can not
// be written back without loss stops the run before the file is touched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <set>

#include "qt_test_support.h"
#include "real_readers.h"
#include "sink_test_support.h"
#include "workbook/zip/zip_reader.h"

using namespace sinktest;

namespace {

const std::string kScript = TARVELO_TEST_SUPPORT_DIR "/rich_workbook.py";

std::string Path(const QString& file) {
  return QFile::encodeName(file).toStdString();
}

QJsonObject Json(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

QJsonObject Dump(const QString& file) {
  return Json(testsupport::RunCommand("/usr/bin/python3 -W ignore '" + kScript + "' dump '" +
                                      Path(file) + "'"));
}

// The file converted by LibreOffice into folder, in the format of extension.
// Its own profile has it recalculate every formula on load (it keeps the
// stored results of an xlsx file otherwise, whatever the file asks for).
QString Converted(const QString& file, const QString& folder, const char* extension) {
  QDir().mkpath(folder + "/profile/user");
  QFile settings(folder + "/profile/user/registrymodifications.xcu");
  if (!settings.open(QIODevice::WriteOnly)) return {};
  settings.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
  settings.close();
  const std::string dir = Path(folder);
  testsupport::RunCommand("cd '" + dir +
                          "' && timeout 300 libreoffice -env:UserInstallation=file://" + dir +
                          "/profile --headless --convert-to " + extension + " --outdir '" + dir +
                          "' '" + Path(file) + "' 2>&1");
  return folder + QLatin1Char('/') + QFileInfo(file).completeBaseName() + "." + extension;
}

// The values LibreOffice calculates for the file's formulas.
QJsonObject RecalculatedValues(const QString& file, const QString& folder) {
  return Json(testsupport::RunCommand("/usr/bin/python3 -W ignore '" + kScript + "' values '" +
                                      Path(Converted(file, folder, "xlsx")) + "'"));
}

struct TPart {
  std::string Stored;  // the compressed bytes as they stand in the archive
  std::string Content;
};

std::map<std::string, TPart> Parts(const QString& file) {
  const workbook::TZipReader zip = workbook::TZipReader::OpenFile(Path(file));
  std::map<std::string, TPart> parts;
  for (const workbook::TZipEntry& entry : zip.Entries()) {
    const auto raw = zip.Raw(entry);
    parts[entry.Name] = {std::string(raw.begin(), raw.end()), zip.Read(entry)};
  }
  return parts;
}

QJsonObject SheetOf(const QJsonObject& dump, const QString& name) {
  for (const QJsonValue& sheet : dump["sheets"].toArray())
    if (sheet.toObject()["name"].toString() == name) return sheet.toObject();
  return {};
}

QStringList SheetNamesOf(const QJsonObject& dump) {
  QStringList names;
  for (const QJsonValue& sheet : dump["sheets"].toArray())
    names << sheet.toObject()["name"].toString();
  return names;
}

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parts an export may change: the written sheets and what lists them.
const std::set<std::string> kListingParts = {"[Content_Types].xml",        "xl/workbook.xml",
                                             "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                                             "docProps/core.xml",          "docProps/app.xml"};

class KeptWorkbookParts : public ::testing::Test {
 protected:
  QString MakeRich(const QString& name) {
    const QString file = FFolder.file(name);
    testsupport::RunCommand("/usr/bin/python3 '" + kScript + "' make '" + Path(file) + "'");
    return file;
  }

  // Every part of before that is not a listing part nor in changed is in
  // after as it was stored.
  static void ExpectKept(const std::map<std::string, TPart>& before,
                         const std::map<std::string, TPart>& after,
                         const std::set<std::string>& changed) {
    for (const auto& [name, part] : before) {
      if (kListingParts.count(name) || changed.count(name)) continue;
      const auto it = after.find(name);
      if (it == after.end()) {
        ADD_FAILURE() << name << " is gone";
        continue;
      }
      EXPECT_EQ(it->second.Content, part.Content) << name;
      EXPECT_EQ(it->second.Stored, part.Stored) << name << " was not copied as stored";
    }
  }

  testsupport::TempFolder FFolder;
};

const QStringList kColumns = {"ID", "Name"};
const QList<TFieldType> kTypes = {ftInteger, ftString};

}  // namespace

TEST_F(KeptWorkbookParts, RefreshingOneSheetAndAddingAnotherKeepsEverythingElse) {
  const QString file = MakeRich("refresh.xlsx");
  const auto before = Parts(file);
  const QJsonObject dumpBefore = Dump(file);

  RunSink({.File = file,
           .Sheet = "Data",
           .Columns = kColumns,
           .Types = kTypes,
           .Rows = {{"10", "ten"}, {"20", "twenty"}, {"30", "thirty"}, {"40", "forty"}},
           .Presentation = TWorkbookPresentation::NewSessionDefaults()});
  RunSink({.File = file, .Sheet = "Extra", .Columns = {"Code"}, .Rows = {{"x"}, {"y"}}});

  const auto after = Parts(file);
  ExpectKept(before, after, {"xl/worksheets/sheet1.xml"});
  EXPECT_TRUE(after.count("xl/worksheets/sheet4.xml"));
  EXPECT_EQ(after.size(), before.size() + 1);
  const std::string& workbookPart = after.at("xl/workbook.xml").Content;
  EXPECT_NE(workbookPart.find("fullCalcOnLoad=\"1\""), std::string::npos);
  EXPECT_NE(workbookPart.find("DataIds"), std::string::npos);
  // The document's list of sheets names the new one among the worksheets.
  const std::string& app = after.at("docProps/app.xml").Content;
  EXPECT_NE(app.find("<vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>4</vt:i4>"),
            std::string::npos)
      << app;
  EXPECT_NE(
      app.find("<vt:vector size=\"5\" baseType=\"lpstr\"><vt:lpstr>Data</vt:lpstr>"
               "<vt:lpstr>Report</vt:lpstr><vt:lpstr>Notes</vt:lpstr><vt:lpstr>Extra</vt:lpstr>"
               "<vt:lpstr>DataIds</vt:lpstr>"),
      std::string::npos)
      << app;

  const QJsonObject dump = Dump(file);
  EXPECT_EQ(SheetNamesOf(dump), (QStringList{"Data", "Report", "Notes", "Extra"}));
  EXPECT_EQ(dump["names"], dumpBefore["names"]);
  for (const char* kept : {"Report", "Notes"})
    EXPECT_EQ(SheetOf(dump, kept), SheetOf(dumpBefore, kept)) << kept;
  const QJsonObject data = SheetOf(dump, "Data")["cells"].toObject();
  EXPECT_EQ(data, Json(R"({"A1":"ID","B1":"Name","A2":"10","B2":"ten","A3":"20","B3":"twenty",
                           "A4":"30","B4":"thirty","A5":"40","B5":"forty"})"));
  EXPECT_EQ(SheetOf(dump, "Data")["pane"].toString(), "A2");
  EXPECT_EQ(SheetOf(dump, "Extra")["cells"].toObject(), Json(R"({"A1":"Code","A2":"x","A3":"y"})"));

  const QJsonObject report = RecalculatedValues(file, FFolder.file("lo"))["Report"].toObject();
  EXPECT_EQ(report["A1"].toDouble(), 100);
  EXPECT_EQ(report["A2"].toDouble(), 4);
  EXPECT_EQ(report["A3"].toDouble(), 200);
  EXPECT_EQ(report["A4"].toString(), "ten");
  EXPECT_EQ(report["A5"].toDouble(), 100);
}

// Rows appended to a sheet leave its own formula and merged range in place,
// and the formulas over it take the new rows in.
TEST_F(KeptWorkbookParts, AppendingRowsKeepsTheSheetsOwnFormulasAndMergedCells) {
  const QString file = MakeRich("append.xlsx");
  const auto before = Parts(file);
  const QJsonObject dumpBefore = Dump(file);

  RunSink({.File = file,
           .Sheet = "Data",
           .SaveType = "Append",
           .Columns = kColumns,
           .Types = kTypes,
           .Rows = {{"4", "four"}, {"5", "five"}}});

  ExpectKept(before, Parts(file), {"xl/worksheets/sheet1.xml"});
  const QJsonObject dump = Dump(file);
  EXPECT_EQ(SheetNamesOf(dump), SheetNamesOf(dumpBefore));
  for (const char* kept : {"Report", "Notes"})
    EXPECT_EQ(SheetOf(dump, kept), SheetOf(dumpBefore, kept)) << kept;
  QJsonObject expected = SheetOf(dumpBefore, "Data");
  QJsonObject cells = expected["cells"].toObject();
  cells["A5"] = "4";
  cells["B5"] = "four";
  cells["A6"] = "5";
  cells["B6"] = "five";
  expected["cells"] = cells;
  EXPECT_EQ(SheetOf(dump, "Data"), expected);

  const QJsonObject values = RecalculatedValues(file, FFolder.file("lo"));
  EXPECT_EQ(values["Report"].toObject()["A1"].toDouble(), 15);
  EXPECT_EQ(values["Data"].toObject()["D1"].toDouble(), 15);
}

// Replacing the sheet that holds the comment, the chart and the picture drops
// the parts only it led to, and nothing else.
TEST_F(KeptWorkbookParts, AReplacedSheetTakesItsOwnPartsAlongAndLeavesTheOthers) {
  const QString file = MakeRich("replace.xlsx");
  const auto before = Parts(file);
  RunSink({.File = file, .Sheet = "Report", .Columns = {"Code"}, .Rows = {{"x"}}});

  const auto after = Parts(file);
  const std::set<std::string> gone = {"xl/worksheets/_rels/sheet2.xml.rels",
                                      "xl/drawings/drawing1.xml",
                                      "xl/drawings/_rels/drawing1.xml.rels",
                                      "xl/drawings/vmlDrawing1.vml",
                                      "xl/charts/chart1.xml",
                                      "xl/comments1.xml",
                                      "xl/media/image1.png"};
  for (const std::string& name : gone) EXPECT_FALSE(after.count(name)) << name;
  std::set<std::string> changed = gone;
  changed.insert("xl/worksheets/sheet2.xml");
  ExpectKept(before, after, changed);
  const std::string& types = after.at("[Content_Types].xml").Content;
  EXPECT_EQ(types.find("drawing1.xml"), std::string::npos);
  EXPECT_EQ(types.find("comments1.xml"), std::string::npos);

  const QJsonObject dump = Dump(file);
  EXPECT_EQ(SheetNamesOf(dump), (QStringList{"Data", "Report", "Notes"}));
  const QJsonObject report = SheetOf(dump, "Report");
  EXPECT_EQ(report["cells"].toObject(), Json(R"({"A1":"Code","A2":"x"})"));
  EXPECT_EQ(report["charts"].toInt(), 0);
  EXPECT_TRUE(report["comments"].toObject().isEmpty());
}

// What can not be written back without loss stops the run with the reason,
// and the file stays as it was.
TEST_F(KeptWorkbookParts, APackageThatCanNotBeKeptStopsTheRunUntouched) {
  const QString rich = MakeRich("rich.xlsx");
  const struct {
    const char* Kind;
    const char* Reason;
  } cases[] = {
      {"strict", "the workbook is saved as Strict Open XML"},
      {"signed", "the workbook is digitally signed"},
      {"encrypted", "the workbook is encrypted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    const QString file = FFolder.file(QString::fromLatin1(c.Kind) + ".xlsx");
    testsupport::RunCommand("/usr/bin/python3 '" + kScript + "' variant " + c.Kind + " '" +
                            Path(rich) + "' '" + Path(file) + "'");
    const QByteArray former = Bytes(file);
    std::string message;
    try {
      RunSink({.File = file,
               .Sheet = "Data",
               .Columns = kColumns,
               .Types = kTypes,
               .Rows = {{"1", "a"}}});
    } catch (const std::exception& error) {
      message = error.what();
    }
    EXPECT_EQ(message.rfind("Can not write into \"" + Path(file) + "\": " + c.Reason, 0), 0u)
        << message;
    EXPECT_EQ(Bytes(file), former);
  }
}

// An xls workbook (LibreOffice's conversion of the same one) keeps the other
// sheets' records as they were, its names and what the readers see, and the
// formulas over the refreshed sheet follow its new rows.
TEST_F(KeptWorkbookParts, AnXlsWorkbookKeepsTheOtherSheetsRecordForRecord) {
  const QString file = Converted(MakeRich("rich.xlsx"), FFolder.file("xls"), "xls");
  auto records = [&] {
    return Json(
        testsupport::RunCommand("/usr/bin/python3 '" + kScript + "' records '" + Path(file) + "'"));
  };
  const QJsonObject recordsBefore = records();
  const QJsonObject dumpBefore = Dump(file);
  ASSERT_EQ(SheetNamesOf(dumpBefore), (QStringList{"Data", "Report", "Notes"}));

  RunSink({.File = file,
           .Sheet = "Data",
           .Columns = kColumns,
           .Types = kTypes,
           .Rows = {{"10", "ten"}, {"20", "twenty"}, {"30", "thirty"}, {"40", "forty"}}});
  RunSink({.File = file, .Sheet = "Extra", .Columns = {"Code"}, .Rows = {{"x"}, {"y"}}});

  const QJsonObject recordsAfter = records();
  for (const char* kept : {"Report", "Notes"})
    EXPECT_EQ(recordsAfter[kept], recordsBefore[kept]) << kept;
  const QJsonObject dump = Dump(file);
  EXPECT_EQ(SheetNamesOf(dump), (QStringList{"Data", "Report", "Notes", "Extra"}));
  EXPECT_EQ(dump["names"], dumpBefore["names"]);
  for (const char* kept : {"Report", "Notes"})
    EXPECT_EQ(SheetOf(dump, kept), SheetOf(dumpBefore, kept)) << kept;
  EXPECT_EQ(SheetOf(dump, "Data")["cells"].toObject(),
            Json(R"({"A1":"ID","B1":"Name","A2":"10.0","B2":"ten","A3":"20.0","B3":"twenty",
                     "A4":"30.0","B4":"thirty","A5":"40.0","B5":"forty"})"));

  const QJsonObject report = RecalculatedValues(file, FFolder.file("lo"))["Report"].toObject();
  EXPECT_EQ(report["A1"].toDouble(), 100);
  EXPECT_EQ(report["A2"].toDouble(), 4);
  EXPECT_EQ(report["A3"].toDouble(), 200);
  EXPECT_EQ(report["A4"].toString(), "ten");
  EXPECT_EQ(report["A5"].toDouble(), 100);
}
