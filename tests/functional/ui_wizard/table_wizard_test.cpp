// The table export wizard driven as a user drives it, on the sample SQLite
// database: pages, checks, the run with its progress, Stop, a second run,
// Save Session, Close, and a loaded session — and the workbook it writes
// against the command line's from the session the wizard saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>

#include "base/ini_file.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "engine/session/convert_session.h"
#include "logging/exception_report.h"
#include "logging/exception_stat.h"
#include "one_to_one_wizard.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/pages/open_table_dlg.h"
#include "ui/pages/output_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/simple_summary_dlg.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/step_panel.h"
#include "wizard_support.h"
#include "workbook_json.h"

using uitest::Click;
using uitest::Later;

namespace {

// TTableWizard is the one-to-one wizard helper for "TableToExcel" with TOpenTableDlg as its source
// page; Source, Target, Summary, Convert and Wizard come from the base.
struct TTableWizard : uitest::TOneToOneWizard<TOpenTableDlg> {
  explicit TTableWizard(uitest::TBench& bench) : TOneToOneWizard(bench, "TableToExcel") {}

  // Selects the table by its text. findText gives -1 for a name that is not listed, and
  // setCurrentIndex(-1) leaves the combo unchosen.
  void ChooseTable(const QString& table) {
    Source->cbbSourceTable->setCurrentIndex(Source->cbbSourceTable->findText(table));
  }
  // The Convert page's memo is split into whole lines, so a test can look for an exact line such
  // as "End Convert".
  QStringList OutputLines() const { return Convert->memOutput->toPlainText().split('\n'); }
};

// Lists each step of the page's step panel as "name=comment" in panel order, for example
// "Source=Open Source".
QStringList Steps(TWizardDlg* page) {
  QStringList steps;
  for (int i = 0; i < page->StepPanel()->StepCount(); ++i)
    steps << page->StepPanel()->StepName(i) + "=" + page->StepPanel()->StepComment(i);
  return steps;
}

}  // namespace

TEST(TableWizard, PagesStepsAndChecksBeforeTheRun) {
  uitest::TBench bench;
  TTableWizard w(bench);
  ASSERT_TRUE(w.Source && w.Target && w.Summary && w.Convert);
  EXPECT_EQ(w.Wizard->Pages().size(), 4);
  EXPECT_EQ(Steps(w.Target), (QStringList{"Source=Open Source", "Target=Set Target",
                                          "Summary=Summary", "Convert=Convert Data"}));
  // Steps are counted from 0 with Source at 0, so the Target page marks its own step as 1.
  EXPECT_EQ(w.Target->StepPanel()->CurrentStep(), 1);
  EXPECT_EQ(w.Target->windowTitle(), "Target");
  EXPECT_EQ(w.Source->size(), QSize(624, 442));
  EXPECT_EQ(w.Source->StepPanel()->width(), 137);

  bool checked = false;
  // The block runs while ShowFirstPage shows the wizard; checked proves after it returns that the
  // block ran to its end.
  Later([&] {
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Source);
    EXPECT_FALSE(w.Source->BackButton()->isVisible());
    EXPECT_EQ(w.Source->cbbSourceTable->itemText(0), "customers");
    // Nothing chosen: the page stays, the message names the table.
    Click(w.Source->NextButton());
    EXPECT_EQ(bench.Dialogs().Messages, QStringList{"choice or input table name"});
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Source);

    // Views are appended after the tables and removed again.
    const int tables = w.Source->cbbSourceTable->count();
    Click(w.Source->chkShowViews);
    EXPECT_GT(w.Source->cbbSourceTable->count(), tables);
    Click(w.Source->chkShowViews);
    EXPECT_EQ(w.Source->cbbSourceTable->count(), tables);

    w.ChooseTable("products");
    EXPECT_EQ(w.Source->grdData->item(0, 1)->text(), "id");
    EXPECT_EQ(w.Source->grdData->item(1, 0)->text(), "1");
    EXPECT_EQ(w.Source->grdData->rowCount(), 11);  // the header and ten rows
    Click(w.Source->NextButton());
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Target);
    EXPECT_TRUE(w.Target->edtDataFile->text().endsWith("/products.xlsx"));
    EXPECT_EQ(w.Target->cbbSheetName->currentText(), "products");
    EXPECT_EQ(w.Target->grdFields->item(0, 1)->text(), "id");
    w.Target->edtDataFile->setText(bench.File("p.xlsx"));
    // The default rows per sheet for an .xlsx target is the xlsx maximum, 1048576.
    EXPECT_EQ(w.Target->edtRecordsPerSheet->value(), 1048576);

    // Two included columns of one destination name: the later row is named.
    w.Target->grdFields->item(1, 2)->setText("id");
    Click(w.Target->NextButton());
    EXPECT_EQ(bench.Dialogs().Messages.last(),
              "field #2 should not same as field #1 please change it.");
    EXPECT_EQ(w.Target->grdFields->currentRow(), 1);
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Target);
    w.Target->grdFields->item(1, 2)->setText("title");

    // Back keeps what was typed; Next leads on to the Summary.
    Click(w.Target->BackButton());
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Source);
    Click(w.Source->NextButton());
    EXPECT_EQ(w.Target->grdFields->item(1, 2)->text(), "title");
    EXPECT_EQ(w.Target->edtDataFile->text(), bench.File("p.xlsx"));
    Click(w.Target->NextButton());
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Summary);
    EXPECT_TRUE(w.Summary->memSummary->toPlainText().startsWith("From : DB: "));
    EXPECT_FALSE(w.Summary->edtConvertRows->isVisible());
    // Index 1 of the rows combo is the partial choice, and choosing it shows the row-count field.
    w.Summary->cbbConvertRows->setCurrentIndex(1);
    EXPECT_TRUE(w.Summary->edtConvertRows->isVisible());

    // Cancel on any page closes every page, without a question.
    Click(w.Summary->CancelButton());
    checked = true;
  });
  w.Wizard->ShowFirstPage();
  EXPECT_TRUE(checked);
  // An empty Questions list proves that Cancel asked for no confirmation.
  EXPECT_TRUE(bench.Dialogs().Questions.isEmpty());
  for (TWizardDlg* page : w.Wizard->Pages()) EXPECT_FALSE(page->isVisible());
}

class TableWizardRun : public ::testing::TestWithParam<const char*> {};

// The same steps run once per parameter (xlsx, then xls), so both writers are compared with the
// command line.
TEST_P(TableWizardRun, WritesWhatTheCommandLineWritesFromTheSavedSession) {
  const QString ext = GetParam();
  uitest::TBench bench;
  TTableWizard w(bench);
  const QString workbook = bench.File("customers export." + ext);
  const QString session = bench.File("customers.uld");
  Later([&] {
    w.ChooseTable("customers");
    Click(w.Source->NextButton());
    w.Target->edtDataFile->setText(workbook);
    w.Target->cbbSheetName->setEditText("Customers");
    // Unticking row 4 (email) leaves that column out; the header check below confirms it.
    w.Target->grdFields->item(4, 0)->setCheckState(Qt::Unchecked);  // email
    // Row 1's destination name becomes the workbook's header cell 1, "Customer".
    w.Target->grdFields->item(1, 2)->setText("Customer");
    Click(w.Target->NextButton());
    w.Summary->edtLogFile->setText(bench.File("run.log"));
    Click(w.Summary->NextButton());

    EXPECT_EQ(w.Wizard->CurrentPage(), w.Convert);
    const QStringList lines = w.OutputLines();
    EXPECT_EQ(lines.value(0), "Converting...");
    EXPECT_TRUE(lines.contains("Start Convert"));
    EXPECT_TRUE(lines.contains("End Convert"));
    EXPECT_EQ(w.Convert->lblPercent->text(), "100 %");
    EXPECT_EQ(w.Convert->pbConvert->value(), w.Convert->pbConvert->maximum());
    // 500 is the customers row count; the workbook below has 501 rows, the header included.
    EXPECT_TRUE(w.Convert->lblMessage->text().startsWith("500 records,    Elapsed: "));
    EXPECT_TRUE(w.Convert->ViewButton()->isEnabled());
    EXPECT_FALSE(w.Convert->StopButton()->isEnabled());

    Click(w.Convert->ViewButton());
    // The bench records every file handed to the opener instead of opening it.
    EXPECT_EQ(bench.Dialogs().Opened, QStringList{workbook});
    // No program for workbooks: a message names the file.
    bench.Dialogs().OpenSucceeds = false;
    Click(w.Convert->ViewButton());
    EXPECT_EQ(bench.Dialogs().Messages,
              QStringList{"No program opened \"" + workbook +
                          "\". Please open it with a program of your choice."});
    bench.Dialogs().Messages.clear();
    bench.Dialogs().OpenSucceeds = true;

    // The queued file answer serves the Save Session file dialog, which the bench records as the
    // question "Save Session".
    bench.Dialogs().FileAnswers << session;
    Click(w.Convert->SaveSessionButton());
    // Saved and unchanged since: Close asks nothing.
    Click(w.Convert->CloseButton());
  });
  w.Wizard->ShowFirstPage();
  // Messages must be empty because the view failure's message was cleared inside the block.
  EXPECT_TRUE(bench.Dialogs().Messages.isEmpty())
      << bench.Dialogs().Messages.join("; ").toStdString();
  EXPECT_EQ(bench.Dialogs().Questions, QStringList{"Save Session"});
  ASSERT_TRUE(QFile::exists(session));
  EXPECT_TRUE(QFile::exists(bench.File("run.log")));

  // The wizard's workbook is read first and then moved aside, so the command line writes the same
  // path anew from the saved session.
  const QJsonArray fromWizard = testsupport::ReadSheets(workbook);
  ASSERT_TRUE(QFile::rename(workbook, bench.File("wizard." + ext)));
  // The command line gets only the database, the session and its own log file; exit code 0 means
  // success.
  EXPECT_EQ(uitest::RunTarvelo({"dbtype=sqlite", "database=" + bench.Database(),
                                "session=" + session, "logfile=" + bench.File("cmd.log")}),
            0);
  const QJsonArray fromCommandLine = testsupport::ReadSheets(workbook);
  EXPECT_EQ(testsupport::SheetNames(fromWizard), QStringList{"Customers"});
  EXPECT_EQ(testsupport::SheetNames(fromCommandLine), testsupport::SheetNames(fromWizard));
  const QList<QStringList> cells = testsupport::SheetCells(fromWizard, "Customers");
  // 501 rows: the header and the 500 customers.
  ASSERT_EQ(cells.size(), 501);
  EXPECT_EQ(cells.at(0).value(1), "Customer");
  EXPECT_FALSE(cells.at(0).contains("email"));
  // Cell by cell, the command line's sheet must equal the wizard's.
  EXPECT_EQ(testsupport::SheetCells(fromCommandLine, "Customers"), cells);
}

// Each format runs as its own test instance.
INSTANTIATE_TEST_SUITE_P(Formats, TableWizardRun, ::testing::Values("xlsx", "xls"));

// A failed run: the error report gives its reason in the words of the
// Output (and of the command line), not a generic heading.
TEST(TableWizard, AFailedRunReportsItsReason) {
  uitest::TBench bench;
  const QString workbook = bench.File("locked.xlsx");
  // The command line first writes a real workbook, which is then made read-only so the wizard's
  // run fails when it replaces the file.
  ASSERT_EQ(uitest::RunTarvelo({"dbtype=sqlite", "database=" + bench.Database(), "table=products",
                                "file=" + workbook, "quiet=1"}),
            0);
  ASSERT_TRUE(QFile::setPermissions(workbook, QFile::ReadOwner | QFile::ReadGroup));
  QStringList reports;
  // The handler collects reports in a list instead of showing them. It captures the local list by
  // reference, so it is reset at the end before that list goes out of scope.
  TExceptionReport::SetHandler([&reports](const QString& message) { reports << message; });
  TExceptionStat::Start();
  TTableWizard w(bench);
  QStringList output;
  Later([&] {
    w.ChooseTable("customers");
    Click(w.Source->NextButton());
    w.Target->edtDataFile->setText(workbook);
    Click(w.Target->NextButton());
    Click(w.Summary->NextButton());
    output = w.OutputLines();
    // Closing the first page ends the wizard, so ShowFirstPage returns and the checks below can
    // run.
    w.Wizard->Pages().front()->close();
  });
  w.Wizard->ShowFirstPage();
  TExceptionStat::Stop();
  TExceptionReport::SetHandler(nullptr);
  // The same sentence is expected both as the single report and as a whole line of the Output.
  const QString reason = "Can not replace file \"" + workbook + "\": it is read-only";
  EXPECT_EQ(reports, QStringList{reason});
  EXPECT_TRUE(output.contains(reason)) << output.join("\n").toStdString();
}

TEST(TableWizard, StopDuringALongExportAndASecondRun) {
  // A recursive CTE builds 600000 rows (id x, label "row x", half x * 0.5), enough that a Stop
  // after 300 ms lands mid-run.
  uitest::TBench bench(
      "create table big as with recursive c(x) as (select 1 union all select x + 1 from c "
      "limit 600000) select x as id, 'row ' || x as label, x * 0.5 as half from c;");
  // A complete workbook from an earlier run is what Stop must not lose.
  const QString workbook = bench.File("big.xlsx");
  ASSERT_EQ(uitest::RunTarvelo({"dbtype=sqlite", "database=" + bench.Database(), "table=customers",
                                "file=" + workbook, "quiet=1"}),
            0);
  // The earlier workbook's bytes are kept to compare with the .bak file after Stop.
  QFile formerFile(workbook);
  ASSERT_TRUE(formerFile.open(QIODevice::ReadOnly));
  const QByteArray former = formerFile.readAll();
  formerFile.close();
  TTableWizard w(bench);
  QStringList firstRun;
  Later([&] {
    w.ChooseTable("big");
    Click(w.Source->NextButton());
    w.Target->edtDataFile->setText(workbook);
    Click(w.Target->NextButton());
    bench.Dialogs().FileAnswers << bench.File("stop.log");
    // Browse takes the queued stop.log answer; that file dialog becomes the first recorded
    // question.
    w.Summary->edtLogFile->Browse();
    // Stop is pressed while the rows are moving: the timer is served by the
    // row loop's event processing.
    bool progressSeen = false;
    Later(
        [&] {
          // progressSeen holds only if the run had begun when the timer fired. Close is expected
          // disabled while running and enabled once Stop is pressed.
          progressSeen = w.Convert->pbConvert->value() > 0 || w.Convert->StopButton()->isEnabled();
          EXPECT_FALSE(w.Convert->CloseButton()->isEnabled());
          Click(w.Convert->StopButton());
          EXPECT_TRUE(w.Convert->CloseButton()->isEnabled());
        },
        300);
    // Next starts the run and returns only after the run has ended; the nested timer fires during
    // it.
    Click(w.Summary->NextButton());
    EXPECT_TRUE(progressSeen);
    firstRun = w.OutputLines();
    // The display name carries " Stop" after a stopped run. A second run clears it, and the test
    // resets it at the end so later tests start plain.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "TarveloConvert Stop");
    QFile backup(workbook + ".bak");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // Stop keeps the earlier workbook unchanged, byte for byte, as the .bak file.
    EXPECT_EQ(backup.readAll(), former);

    // A second run from the same wizard empties the memo first.
    Click(w.Convert->BackButton());
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Summary);
    // The second run is limited to 1000 rows, which the Output's total confirms below.
    w.Summary->cbbConvertRows->setCurrentIndex(1);
    w.Summary->edtConvertRows->setValue(1000);
    Click(w.Summary->NextButton());
    // A new session with a source and a target: Close offers to save.
    bench.Dialogs().YesNoAnswers << false;
    Click(w.Convert->CloseButton());
  });
  w.Wizard->ShowFirstPage();
  EXPECT_EQ(firstRun.count("Stopped"), 1);
  EXPECT_FALSE(firstRun.contains("Total Convert Records: 600000"));
  // The Output and the log say the workbook is partial and where the former one is.
  const QRegularExpression stopped(
      "^Stopped after (\\d+) rows: " + QRegularExpression::escape(workbook) +
      " holds only these rows; the former workbook is kept as " +
      QRegularExpression::escape(workbook + ".bak") + "$");
  const QStringList said = firstRun.filter(stopped);
  ASSERT_EQ(said.size(), 1) << firstRun.join("\n").toStdString();
  // The row count is read from the Stopped line: "Stopped after 1234 rows: …" gives 1234, which
  // must lie strictly between 0 and 600000 and appear in the Total line.
  const int rows = stopped.match(said.first()).captured(1).toInt();
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 600000);
  EXPECT_TRUE(firstRun.contains(QString("Total Convert Records: %1").arg(rows)));
  QFile log(bench.File("stop.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(said.first()));
  // After the second run the memo starts again with "Converting..." and holds none of the first
  // run's lines.
  const QStringList secondRun = w.OutputLines();
  EXPECT_EQ(secondRun.value(0), "Converting...");
  EXPECT_FALSE(secondRun.contains("Stopped"));
  EXPECT_TRUE(secondRun.contains("Total Convert Records: 1000"));
  EXPECT_NE(QGuiApplication::applicationDisplayName(), "TarveloConvert Stop");
  // (The first "question" is the log file's dialog.)
  ASSERT_EQ(bench.Dialogs().Questions.size(), 2)
      << bench.Dialogs().Questions.join("|").toStdString();
  EXPECT_TRUE(bench.Dialogs().Questions.at(1).startsWith("Save changed session now?\nFrom : "));
  // The display name is reset so that later tests do not inherit the value left by this test.
  QGuiApplication::setApplicationDisplayName(QString());
}

// The session file is loaded instead of shown empty: the wizard opens on the Summary page, and
// Back shows the values the session stored.
TEST(TableWizard, ALoadedSessionOpensOnTheSummaryAndBackShowsItsValues) {
  uitest::TBench bench;
  const QString session = bench.File("sessions/customers.uld");
  TTableWizard w(bench);
  Later([&] {
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Summary);
    EXPECT_TRUE(w.Summary->memSummary->toPlainText().contains("Table: customers"));
    Click(w.Summary->BackButton());
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Target);
    EXPECT_EQ(w.Target->edtDataFile->text(), bench.File("workbooks/customers.xlsx"));
    EXPECT_EQ(w.Target->cbbSheetName->currentText(), "Customers");
    EXPECT_EQ(w.Target->edtRecordsPerSheet->value(), 1048576);
    Click(w.Target->BackButton());
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Source);
    EXPECT_EQ(w.Source->cbbSourceTable->currentText(), "customers");
    // The Show Views tick comes from the session, not from the page's default.
    EXPECT_TRUE(w.Source->chkShowViews->isChecked());
    Click(w.Source->NextButton());
    Click(w.Target->NextButton());
    Click(w.Summary->NextButton());
    EXPECT_TRUE(w.OutputLines().contains("Total Convert Records: 500"));
    // Closing the Convert page's window ends the wizard, so LoadSession returns.
    w.Convert->close();  // the window's close box
  });
  w.Wizard->LoadSession(session);
  const QJsonArray sheets = testsupport::ReadSheets(bench.File("workbooks/customers.xlsx"));
  EXPECT_EQ(testsupport::SheetNames(sheets), QStringList{"Customers"});
  // The workbook the session names now holds the header and 500 rows.
  EXPECT_EQ(testsupport::SheetCells(sheets, "Customers").size(), 501);
}
