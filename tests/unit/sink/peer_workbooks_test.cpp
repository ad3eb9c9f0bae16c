// Workbooks made by real spreadsheet programs (the shared peer corpus): an
// export adds its sheet in append mode and writes the file back; the real
// readers must then find every original sheet with its name, in its place and
// with the values the corpus lists for its first rows, and an xlsx package
// keeps every part it had. A peer we cannot read (encrypted, broken) fails
// with the reader's message and stays untouched, and so does one we could
// not write back without loss (Excel 5.0/95 and older, Strict Open XML).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <set>

#include "engine/factory/convert_global_store.h"
#include "engine/factory/quendry_session_object_factory.h"
#include "qt_test_support.h"
#include "real_readers.h"
#include "sink/excel_export_options.h"
#include "sink/file_dest_options.h"
#include "sink/sink_registration.h"
#include "sink_test_support.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"
#include "workbook/zip/zip_reader.h"

using namespace sinktest;

namespace {

const QString kPeers = QStringLiteral(TARVELO_PEERS_DIR);
const QString kAdded = QStringLiteral("Tarvelo export");

// Kinds of peers the program reads but does not write into: writing them
// back would lose their formulas and formats.
bool NotWritable(const QJsonObject& peer) {
  const QString kind = peer.value("kind").toString();
  return kind == QLatin1String("xls-biff5") || kind.endsWith(QLatin1String("-raw")) ||
         kind == QLatin1String("xlsx-strict");
}

QJsonArray PeerEntries() {
  QFile file(kPeers + QStringLiteral("/EXPECTED.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).array();
}

// Sheet names and first rows as the corpus describes them (peer_rows.py).
// The readers' warnings (a styles part without a default style, ...) are
// not part of the answer.
QJsonArray PeerRows(const QString& file, const QString& kind) {
  const std::string json = testsupport::RunCommand(
      "/usr/bin/python3 -W ignore '" TARVELO_TEST_SUPPORT_DIR "/peer_rows.py' '" +
      QFile::encodeName(file).toStdString() + "' " + kind.toStdString());
  return QJsonDocument::fromJson(QByteArray::fromStdString(json))
      .object()
      .value("sheets")
      .toArray();
}

QStringList Names(const QJsonArray& sheets) {
  QStringList names;
  for (const QJsonValue& sheet : sheets) names.append(sheet.toObject().value("name").toString());
  return names;
}

// Rows as compact JSON. For xlsx the cell values are compared: numbers in the
// 15 significant digits xlsx files are written with, and without the empty
// cells and rows at the ends, which only blank cells or comments make the
// reader list.
std::string Json(const QJsonArray& rows, const QString& kind) {
  if (kind != QLatin1String("xlsx"))
    return QJsonDocument(rows).toJson(QJsonDocument::Compact).toStdString();
  QJsonArray values;
  for (const QJsonValue& row : rows) {
    QJsonArray cells;
    for (const QJsonValue& cell : row.toArray()) {
      bool isNumber = false;
      const double value = cell.toString().toDouble(&isNumber);
      cells.append(isNumber ? QJsonValue(QString::number(value, 'g', 15)) : cell);
    }
    while (!cells.isEmpty() && cells.last().toString().isEmpty()) cells.removeLast();
    values.append(cells);
  }
  while (!values.isEmpty() && values.last().toArray().isEmpty()) values.removeLast();
  return QJsonDocument(values).toJson(QJsonDocument::Compact).toStdString();
}

// The names of a peer's sheets in order: for xlsx the sheets of the workbook
// part, chart sheets included; for xls the sheets xlrd lists (it leaves chart
// sheets out, which we do keep).
QStringList SheetNamesOf(const QJsonObject& peer, const QString& kind) {
  QStringList names;
  const bool xlsx = kind == QLatin1String("xlsx");
  for (const QJsonValue& value : peer.value(xlsx ? "structure_sheets" : "reader_sheets").toArray())
    names.append(value.toObject().value("name").toString());
  return names;
}

// Parts of an xlsx package by name: their contents, and the bytes they are
// stored as.
std::map<std::string, std::pair<std::string, std::string>> PackageParts(const QString& file) {
  const workbook::TZipReader zip =
      workbook::TZipReader::OpenFile(QFile::encodeName(file).toStdString());
  std::map<std::string, std::pair<std::string, std::string>> parts;
  for (const workbook::TZipEntry& entry : zip.Entries()) {
    const auto raw = zip.Raw(entry);
    parts[entry.Name] = {zip.Read(entry), std::string(raw.begin(), raw.end())};
  }
  return parts;
}

// Every part of the original is in the written package; those that list the
// sheets or carry the new sheet's formats may differ, the calculation chain
// may go, every other part is copied as it was stored.
void ExpectEveryPartKept(const QString& original, const QString& written) {
  static const std::set<std::string> listing = {"[Content_Types].xml",        "xl/workbook.xml",
                                                "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                                                "docProps/core.xml",          "docProps/app.xml"};
  const auto before = PackageParts(original);
  const auto after = PackageParts(written);
  for (const auto& [name, part] : before) {
    if (name == "xl/calcChain.xml") continue;
    const auto it = after.find(name);
    if (it == after.end()) {
      ADD_FAILURE() << name << " is gone";
      continue;
    }
    if (listing.count(name)) continue;
    EXPECT_TRUE(it->second == part) << name << " is not as it was stored";
  }
}

QByteArray Bytes(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The message of reading the file with the workbook library directly; empty
// when it reads.
std::string ReadError(const QString& file) {
  workbook::TXLSWorkbook book;
  book.SetFilename(QFile::encodeName(file).toStdString());
  try {
    ReadWorkbookFile(book);
  } catch (const workbook::TWorkbookError& error) {
    return error.what();
  }
  return {};
}

class PeerWorkbooks : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!QFile::exists(kPeers + QStringLiteral("/EXPECTED.json")))
      GTEST_SKIP() << "peer corpus not found at " << kPeers.toStdString();
    RegisterWorkbookSinkClasses();
    TConvertGlobalStore::SessionObjectFactory = &FFactory;
  }
  void TearDown() override { TConvertGlobalStore::SessionObjectFactory = nullptr; }

  // The peers of this format: file name ends with the parameter's extensions.
  QList<QJsonObject> Peers() const {
    QList<QJsonObject> peers;
    const bool xls = QLatin1String(GetParam()) == QLatin1String("xls");
    for (const QJsonValue& value : PeerEntries()) {
      const QJsonObject entry = value.toObject();
      const QString name = entry.value("file").toString();
      if (name.endsWith(QLatin1String(".xls")) == xls) peers.append(entry);
    }
    return peers;
  }

  // A writable copy of the peer in the temporary folder.
  QString CopyOf(const QString& name) const {
    const QString copy = FFolder.file(name);
    QFile::remove(copy);
    QFile::copy(kPeers + QLatin1Char('/') + name, copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
  }

  // Appends the sheet kAdded with two rows to the file.
  void AddSheet(const QString& file) {
    std::unique_ptr<TFileDestOptions> dest = NewExcelDest(FFactory);
    dest->DestFileOptions().SetDestFile(file);
    dest->ExcelExportOptions().SetSheetName(kAdded);
    dest->ExcelExportOptions().SetSaveType(QStringLiteral("Append"));
    DriveDest(*dest, {{"1", "one"}, {"2", "two"}});
  }

  TQuendrySessionObjectFactory FFactory;
  testsupport::TempFolder FFolder;
};

}  // namespace

TEST_P(PeerWorkbooks, AnAddedSheetKeepsEveryOriginalSheet) {
  const QJsonArray addedRows =
      QJsonDocument::fromJson(R"([["ID","Name"],["1","one"],["2","two"]])").array();
  int checked = 0;
  for (const QJsonObject& peer : Peers()) {
    if (peer.value("reader_verdict").toString() != QLatin1String("ok") || NotWritable(peer))
      continue;
    const QString name = peer.value("file").toString();
    SCOPED_TRACE(name.toStdString());
    const QString file = CopyOf(name);
    try {
      AddSheet(file);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "export failed: " << error.what();
      continue;
    }
    ++checked;

    const QString kind = QLatin1String(GetParam());
    QJsonArray expected = peer.value("reader_sheets").toArray();
    expected.append(QJsonObject{{"name", kAdded}, {"first_rows", addedRows}});
    const QJsonArray got = PeerRows(file, kind);
    const QStringList gotNames = Names(got);
    EXPECT_EQ(gotNames, SheetNamesOf(peer, kind) << kAdded);
    for (qsizetype i = 0; i < expected.size(); ++i) {
      const QJsonObject sheet = expected.at(i).toObject();
      const QString sheetName = sheet.value("name").toString();
      const qsizetype at = gotNames.indexOf(sheetName);
      if (at < 0 || at >= got.size()) continue;  // reported by the names above
      EXPECT_EQ(Json(got.at(at).toObject().value("first_rows").toArray(), kind),
                Json(sheet.value("first_rows").toArray(), kind))
          << "sheet " << sheetName.toStdString();
    }
    if (kind == QLatin1String("xlsx")) ExpectEveryPartKept(kPeers + QLatin1Char('/') + name, file);
  }
  EXPECT_GT(checked, 0);
}

TEST_P(PeerWorkbooks, APeerWeCanNotWriteBackWithoutLossStopsTheRunUntouched) {
  int checked = 0;
  for (const QJsonObject& peer : Peers()) {
    if (!NotWritable(peer)) continue;
    const QString name = peer.value("file").toString();
    SCOPED_TRACE(name.toStdString());
    const QString file = CopyOf(name);
    const QByteArray before = Bytes(file);
    std::string got;
    try {
      AddSheet(file);
    } catch (const std::exception& error) {
      got = error.what();
    }
    EXPECT_EQ(got.rfind("Can not write into \"" + QFile::encodeName(file).toStdString() +
                            "\": the workbook is ",
                        0),
              0u)
        << got;
    EXPECT_EQ(Bytes(file), before);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST_P(PeerWorkbooks, APeerWeCannotReadFailsWithTheReadersMessageAndStaysUntouched) {
  int checked = 0;
  for (const QJsonObject& peer : Peers()) {
    const QString kind = peer.value("kind").toString();
    if (!kind.contains(QLatin1String("encrypted")) && !kind.contains(QLatin1String("broken")) &&
        !kind.contains(QLatin1String("not-ooxml")) &&
        !peer.value("features").toVariant().toStringList().filter("encrypted").size())
      continue;
    const QString name = peer.value("file").toString();
    SCOPED_TRACE(name.toStdString());
    const QString file = CopyOf(name);
    const QByteArray before = Bytes(file);
    const std::string expected = ReadError(file);
    ASSERT_FALSE(expected.empty()) << "the workbook library read it";

    std::string got;
    try {
      AddSheet(file);
    } catch (const std::exception& error) {
      got = error.what();
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Bytes(file), before);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, PeerWorkbooks, ::testing::Values("xls", "xlsx"));
