// The workbook presentation switches on the command line (typed_cells=,
// header_style=, freeze_header=, auto_filter=, column_widths=,
// long_numbers_as_text=): they override the session file for one run, in
// both directions, reach every workbook of an all-tables session, go into a
// session a one-line export saves, and refuse values other than 0 and 1.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "cmdline_support.h"
#include "qt_test_support.h"
#include "real_readers.h"

using namespace cmdlinetest;

namespace {

const QStringList kAllOn = {"typed_cells=1", "header_style=1",  "freeze_header=1",
                            "auto_filter=1", "column_widths=1", "long_numbers_as_text=1"};

// The first sheet of a workbook as support/inspect_presentation.py sees it.
QJsonObject FirstSheet(const QString& file) {
  const std::string json = testsupport::RunCommand("/usr/bin/python3 '" TARVELO_TEST_SUPPORT_DIR
                                                   "/inspect_presentation.py' '" +
                                                   QFile::encodeName(file).toStdString() + "'");
  return QJsonDocument::fromJson(QByteArray::fromStdString(json))
      .object()["sheets"]
      .toArray()
      .first()
      .toObject();
}

// Whether the sheet shows the presentation: frozen header, filter, widths,
// bold header and the date column (customer_since, the sixth) as dates.
bool Presented(const QJsonObject& sheet) {
  return sheet["frozen_rows"].toInt() == 1 && !sheet["filter"].isNull() &&
         !sheet["widths"].toObject().isEmpty() &&
         sheet["header"].toArray()[0].toObject()["bold"].toBool() &&
         sheet["cells"].toArray()[0].toArray()[5].toArray()[0].toString() == "date";
}

class PresentationArguments : public ::testing::Test {
 protected:
  void SetUp() override { FDatabase = MakeSample(temp.path()); }
  QString Path(const QString& relative) const { return temp.file(relative); }
  TRunResult Run(const QStringList& arguments) const {
    return RunTarvelo(QStringList{"dbtype=sqlite", "database=" + FDatabase} + arguments +
                      QStringList{"logfile=" + Path("run.log")});
  }

  testsupport::TempFolder temp;
  QString FDatabase;
};

TEST_F(PresentationArguments, OverrideTheSessionFileForOneRun) {
  const QString session = Path("sessions/customers.uld");
  const QString book = Path("workbooks/customers.xlsx");
  TRunResult run = Run(QStringList{"session=" + session} + kAllOn);
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(Presented(FirstSheet(book)));
  // The session file is not changed: the next run without them is plain.
  EXPECT_FALSE(ReadText(session).contains("TypedCells"));
  run = Run({"session=" + session});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_FALSE(Presented(FirstSheet(book)));

  // =0 turns off what the session turns on.
  QString text = ReadText(session);
  text.replace("ReplaceExistFile=-1\r\n",
               "ReplaceExistFile=-1\r\nFreezeHeader=-1\r\nAutoFilter=-1\r\n");
  WriteText(Path("frozen.uld"), text);
  run = Run({"session=" + Path("frozen.uld"), "freeze_header=0"});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  const QJsonObject sheet = FirstSheet(book);
  EXPECT_EQ(sheet["frozen_rows"].toInt(), 0);
  EXPECT_EQ(sheet["filter"].toString(), "A1:H501");
}

TEST_F(PresentationArguments, ReachEveryWorkbookOfATableSet) {
  const TRunResult run = Run({"session=" + Path("sessions/all_tables.ula"), "auto_filter=1"});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_EQ(FirstSheet(Path("workbooks/all_tables/customers.xlsx"))["filter"].toString(),
            "A1:H501");
  EXPECT_EQ(FirstSheet(Path("workbooks/all_tables/products.xlsx"))["filter"].toString(), "A1:H201");
}

TEST_F(PresentationArguments, AOneLineExportSavesThemInItsSession) {
  const TRunResult run = Run(
      QStringList{"table=customers", "file=" + Path("one.xls"), "save_session=" + Path("one.uld")} +
      kAllOn.mid(0, 5) + QStringList{"long_numbers_as_text=0"});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(Presented(FirstSheet(Path("one.xls"))));
  const QString saved = ReadText(Path("one.uld"));
  EXPECT_TRUE(
      saved.contains("TypedCells=-1\r\nHeaderStyle=-1\r\nFreezeHeader=-1\r\n"
                     "AutoFilter=-1\r\nColumnWidths=-1\r\n"))
      << saved.toStdString();
  EXPECT_FALSE(saved.contains("LongNumbersAsText"));
}

TEST_F(PresentationArguments, RefuseValuesOtherThanZeroAndOne) {
  const TRunResult run = Run({"session=" + Path("sessions/customers.uld"), "column_widths=yes"});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(run.StdErr.contains("column_widths must be 0 or 1: yes")) << run.StdErr.toStdString();
  EXPECT_FALSE(QFile::exists(Path("workbooks/customers.xlsx")));
}

}  // namespace
