// The checks and proposals of the Target pages and the run settings, page by
// page, on the sample SQLite database: what a new source proposes, an existing
// workbook's sheets, the rows-per-sheet limits, the file and folder checks, the
// column map's own check, and the rows, errors and log file of the Summary page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_rows_select_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/dest_options.h"
#include "engine/models/dest_set_options.h"
#include "engine/session/convert_session.h"
#include "real_readers.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/radio_group.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/view_configuration.h"
#include "ui/pages/open_table_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/save_excel_set_enhance_dlg.h"
#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/pages/simple_summary_dlg.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/wizard_window.h"
#include "wizard_support.h"

using uitest::Click;
using uitest::TOpenWizard;

TEST(TargetPage, ProposalsSheetsOfAnExistingWorkbookAndTheChecks) {
  uitest::TBench bench(
      "create table [Sales Report] (id integer, amount double);"
      "insert into [Sales Report] values (1, 2.5), (2, 7.25);");
  TOpenWizard<T1To1Wizard> w(bench, "TableToExcel");
  auto* source = qobject_cast<TOpenTableDlg*>(w.Wizard->SourcePage());
  auto* target = qobject_cast<TSaveExcelDlg*>(w.Wizard->DestPage());
  ASSERT_TRUE(source && target);
  uitest::TRecordingDialogs& dialogs = bench.Dialogs();

  // The first proposal goes to the documents folder; the table's name in
  // lower case, its blank kept, as an .xlsx workbook; the sheet is the table's
  // name itself.
  source->cbbSourceTable->setCurrentIndex(source->cbbSourceTable->findText("Sales Report"));
  EXPECT_EQ(target->edtDataFile->text(), GetUserDocumentsFolder() + "sales report.xlsx");
  EXPECT_EQ(target->cbbSheetName->currentText(), "Sales Report");
  // Later proposals keep the folder of the file named before.
  target->edtDataFile->setText(bench.File("out/old.xls"));
  source->cbbSourceTable->setCurrentIndex(source->cbbSourceTable->findText("products"));
  EXPECT_EQ(target->edtDataFile->text(), bench.File("out/products.xlsx"));

  // An existing workbook: its sheets fill the list and "Replace Existing File"
  // can be switched.
  const QString existing = bench.File("existing.xlsx");
  testsupport::RunCommand(
      "/usr/bin/python3 -c \"import openpyxl, sys; b = openpyxl.Workbook(); "
      "b.active.title = 'First'; b.active['A1'] = 1; b.create_sheet('Second')['A1'] = 2; "
      "b.save(sys.argv[1])\" '" +
      QFile::encodeName(existing).toStdString() + "'");
  ASSERT_TRUE(QFile::exists(existing));
  target->edtDataFile->setText(existing);
  QStringList sheets;
  for (int i = 0; i < target->cbbSheetName->count(); ++i)
    sheets << target->cbbSheetName->itemText(i);
  EXPECT_EQ(sheets, (QStringList{"First", "Second"}));
  EXPECT_TRUE(target->chkNewFile->isEnabled());
  EXPECT_EQ(target->edtRecordsPerSheet->value(), 1048576);
  dialogs.InputAnswers << "Third";
  Click(target->btnNewSheet);
  EXPECT_EQ(target->cbbSheetName->currentText(), "Third");
  EXPECT_EQ(target->cbbSheetName->count(), 3);

  // Rows per sheet: the xls limit for ".xls" and for any other extension than
  // exactly ".xlsx" (capitals included).
  for (const QString& name : {QString("a.xls"), QString("b.XLSX")}) {
    dialogs.Messages.clear();
    target->edtDataFile->setText(bench.File(name));
    target->edtRecordsPerSheet->setValue(70000);
    EXPECT_EQ(target->edtRecordsPerSheet->value(), 65536) << name.toStdString();
    EXPECT_EQ(dialogs.Messages, QStringList{"xls file sheet max records 65536."});
  }
  dialogs.Messages.clear();
  target->edtDataFile->setText(bench.File("c.xlsx"));
  target->edtRecordsPerSheet->setValue(2000000);
  EXPECT_EQ(target->edtRecordsPerSheet->value(), 1048576);
  EXPECT_EQ(dialogs.Messages, QStringList{"xlsx file sheet max records 1048576."});

  // The checks of Next, one at a time.
  Click(source->NextButton());
  ASSERT_TRUE(target->isVisible());
  struct TCase {
    std::function<void()> Arrange;
    QString Message;
  };
  const QString blocked = bench.File("plain.txt");
  QFile plain(blocked);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const std::vector<TCase> cases = {
      {[&] { target->edtDataFile->setText(""); }, "Please input data file name."},
      {[&] { target->edtDataFile->setText(blocked + "/x.xls"); },
       "Can not create data file \"" + blocked + "/x.xls\" : "},
      {[&] {
         target->edtDataFile->setText(bench.File("d.xls"));
         target->cbbSheetName->setEditText("");
       },
       "choice or input sheet name"},
      {[&] {
         target->cbbSheetName->setEditText("S");
         Click(target->btnSelectNone);
       },
       "please select table fields."},
  };
  for (const TCase& each : cases) {
    dialogs.Messages.clear();
    each.Arrange();
    Click(target->NextButton());
    ASSERT_EQ(dialogs.Messages.size(), 1) << each.Message.toStdString();
    EXPECT_TRUE(dialogs.Messages.at(0).startsWith(each.Message))
        << dialogs.Messages.at(0).toStdString();
    EXPECT_TRUE(target->isVisible());
  }
  // The file check writes nothing: the folder takes a new file, no file is made.
  EXPECT_FALSE(QFile::exists(bench.File("d.xls")));
  dialogs.Messages.clear();
  Click(target->btnSelectAll);
  Click(target->NextButton());
  EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join("; ").toStdString();
  EXPECT_TRUE(w.Wizard->SummaryPage()->isVisible());
  EXPECT_FALSE(QFile::exists(bench.File("d.xls")));
  EXPECT_EQ(QDir(bench.File("")).entryList(QDir::Files | QDir::Hidden).filter("d.xls"),
            QStringList());
}

TEST(TargetPage, TheSetPageStoreTypesFileTypesAndColumnMap) {
  uitest::TBench bench;
  TOpenWizard<TNToNWizard> w(bench, "TableSetToExcelSet");
  auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(w.Wizard->SourceSetPage());
  auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(w.Wizard->DestPage());
  ASSERT_TRUE(source && target);
  uitest::TRecordingDialogs& dialogs = bench.Dialogs();
  Click(source->btnSelectNone);
  source->grdTableList->item(0, 0)->setCheckState(Qt::Checked);  // customers
  Click(source->NextButton());
  ASSERT_TRUE(target->isVisible());

  // One sheet per table: the file is used, the folder is not.
  target->rgStoreType->Button(1)->click();
  EXPECT_TRUE(target->edtDataFile->isEnabled());
  EXPECT_FALSE(target->edtDataFolder->isEnabled());
  Click(target->NextButton());
  EXPECT_EQ(dialogs.Messages, QStringList{"Please choice data file."});
  dialogs.Messages.clear();
  target->edtDataFile->setText(bench.File("nowhere/all.xls"));
  Click(target->NextButton());
  EXPECT_EQ(dialogs.Messages,
            QStringList{"Directory \"" + bench.File("nowhere") + "\" does not exist."});

  // The file type sets the extension, the filter and the rows per sheet; new
  // targets start as .xlsx.
  EXPECT_EQ(target->rgFileType->ItemText(), "Xlsx (Excel 2007)");
  target->rgFileType->Button(0)->click();
  EXPECT_EQ(target->edtDataFile->Filter(), "Excel file (*.xls)|*.xls");
  target->edtDataFile->setText(bench.File("nowhere/all.xls"));
  target->rgFileType->Button(1)->click();
  EXPECT_EQ(target->edtDataFile->text(), bench.File("nowhere/all.xlsx"));
  EXPECT_EQ(target->edtDataFile->Filter(), "Excel 2007 file (*.xlsx)|*.xlsx");
  EXPECT_EQ(target->edtRecordsPerSheet->value(), 1048576);
  target->rgFileType->Button(0)->click();
  EXPECT_EQ(target->edtDataFile->text(), bench.File("nowhere/all.xls"));
  EXPECT_EQ(target->edtRecordsPerSheet->value(), 65536);
  dialogs.Messages.clear();
  target->edtRecordsPerSheet->setValue(70000);
  EXPECT_EQ(target->edtRecordsPerSheet->value(), 65536);
  EXPECT_EQ(dialogs.Messages, QStringList{"xls file sheet max records 65536."});

  // "Map Columns" shows the map of the first table, numbers guessed from its sample.
  EXPECT_FALSE(target->grdFields->isVisible());
  Click(target->cbMapColumns);
  EXPECT_TRUE(target->grdFields->isVisible());
  EXPECT_TRUE(target->btnSelectAll->isVisible());
  QTableWidget* map = target->grdFields;
  ASSERT_EQ(map->columnCount(), 6);
  EXPECT_EQ(map->horizontalHeaderItem(5)->text(), "IsNumeric");
  ASSERT_EQ(map->rowCount(), 8);
  EXPECT_EQ(map->item(0, 1)->text(), "id");
  EXPECT_EQ(map->item(0, 5)->checkState(), Qt::Checked);
  EXPECT_EQ(map->item(1, 5)->checkState(), Qt::Unchecked);  // name

  dialogs.Messages.clear();
  QDir().mkpath(bench.File("nowhere"));
  map->item(1, 2)->setText("id");
  Click(target->NextButton());
  EXPECT_EQ(dialogs.Messages,
            QStringList{"field #2 should not same as field #1 please change it."});
  map->item(1, 2)->setText("name");
  dialogs.Messages.clear();
  Click(target->NextButton());
  EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join("; ").toStdString();
  EXPECT_TRUE(w.Wizard->ItemMapPage()->isVisible());
  w.Wizard->ViewConfiguration().SaveSessionOptions();
  EXPECT_EQ(w.Wizard->Session().DestSet().DestOptions().GetNumericColumns(),
            (QStringList{"id", "credit_limit"}));
}

TEST(RunSettings, RowsErrorsAndTheLogFileOfTheSummaryPage) {
  uitest::TBench bench;
  TOpenWizard<T1To1Wizard> w(bench, "TableToExcel");
  auto* summary = qobject_cast<TSimpleSummaryDlg*>(w.Wizard->SummaryPage());
  ASSERT_TRUE(summary);
  TConvertSession& session = w.Wizard->Session();
  TConvertSessionViewConfiguration& view = w.Wizard->ViewConfiguration();

  // A fresh wizard proposes today's log file in the data folder.
  EXPECT_EQ(summary->edtLogFile->text(),
            GetAppDataFolder(kAppFolderName) + QDate::currentDate().toString("yyyyMMdd") + ".log");
  EXPECT_EQ(summary->cbbConvertRows->currentText(), "All");
  EXPECT_TRUE(summary->edtConvertRows->isHidden());
  EXPECT_TRUE(summary->lblSkipRows->isHidden());

  summary->cbbConvertRows->setCurrentIndex(1);
  EXPECT_FALSE(summary->edtConvertRows->isHidden());
  summary->edtConvertRows->setValue(100);
  summary->edtSkipRows->setValue(10);
  summary->edtErrorsToAllow->setValue(7);
  view.SaveSessionOptions();
  EXPECT_EQ(session.RowsSelect().GetLoadRowsType(), "Part");
  EXPECT_EQ(session.RowsSelect().GetLoadRows(), 100);
  EXPECT_EQ(session.RowsSelect().GetSkipRows(), 10);
  EXPECT_EQ(session.Misc().GetErrorsToAllow(), 7);
  // Back to "All": no rows to load, the hidden skip value still counts.
  summary->cbbConvertRows->setCurrentIndex(0);
  EXPECT_TRUE(summary->edtSkipRows->isHidden());
  view.SaveSessionOptions();
  EXPECT_EQ(session.RowsSelect().GetLoadRowsType(), "All");
  EXPECT_EQ(session.RowsSelect().GetLoadRows(), 0);
  EXPECT_EQ(session.RowsSelect().GetSkipRows(), 10);

  // A log file that can not be created is refused and the field emptied.
  const QString blocked = bench.File("plain.txt");
  QFile plain(blocked);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  bench.Dialogs().FileAnswers << blocked + "/run.log";
  summary->edtLogFile->Browse();
  ASSERT_EQ(bench.Dialogs().Messages.size(), 1);
  EXPECT_TRUE(bench.Dialogs().Messages.at(0).startsWith("Can not create log file \"" + blocked +
                                                        "/run.log\": "));
  EXPECT_TRUE(bench.Dialogs().Messages.at(0).endsWith(", please select another file."));
  EXPECT_EQ(summary->edtLogFile->text(), "");
  // One that can is taken; the run creates it.
  bench.Dialogs().FileAnswers << bench.File("logs.log");
  summary->edtLogFile->Browse();
  EXPECT_EQ(summary->edtLogFile->text(), bench.File("logs.log"));
  EXPECT_FALSE(QFile::exists(bench.File("logs.log")));

  // A session that says "PART" selects Part and shows the row fields.
  const QString file = bench.File("sessions/customers.uld");
  {
    TIniFile ini(file);
    ini.WriteString("Unload", "LoadRowsType", "PART");
    ini.WriteString("Unload", "LoadRows", "42");
    ini.WriteString("Unload", "SkipRows", "2");
    ini.UpdateFile();
  }
  view.LoadSession(file);
  EXPECT_EQ(summary->cbbConvertRows->currentText(), "Part");
  EXPECT_FALSE(summary->edtConvertRows->isHidden());
  EXPECT_FALSE(summary->lblSkipRows->isHidden());
  EXPECT_EQ(summary->edtConvertRows->value(), 42);
  EXPECT_EQ(summary->edtSkipRows->value(), 2);
}

// The "Presentation" group of both target pages: a new session starts with
// every switch on but long numbers as text, the boxes fill the option model,
// and a loaded session shows its own switches (none when it has no keys).
TEST(TargetPage, PresentationChecksOfANewAndALoadedSession) {
  uitest::TBench bench;
  const QStringList names = {"chkTypedCells", "chkHeaderStyle",  "chkFreezeHeader",
                             "chkAutoFilter", "chkColumnWidths", "chkLongNumbersAsText"};
  auto checks = [&names](QWidget* page) {
    QList<bool> states;
    for (const QString& name : names) {
      auto* box = page->findChild<QCheckBox*>(name);
      EXPECT_TRUE(box && box->isVisibleTo(page)) << name.toStdString();
      states << (box && box->isChecked());
    }
    return states;
  };
  const QList<bool> fresh = {true, true, true, true, true, false};

  {
    TOpenWizard<T1To1Wizard> w(bench, "TableToExcel");
    TWizardDlg* target = w.Wizard->DestPage();
    EXPECT_EQ(checks(target), fresh);
    target->findChild<QCheckBox*>("chkAutoFilter")->setChecked(false);
    target->findChild<QCheckBox*>("chkLongNumbersAsText")->setChecked(true);
    w.Wizard->ViewConfiguration().SaveSessionOptions();
    const QString file = bench.File("presented.uld");
    w.Wizard->Session().SaveToFile(file);
    const QString text = TIniFile(file).ReadString("Unload", "LongNumbersAsText", "");
    EXPECT_EQ(text, "-1");
    EXPECT_FALSE(TIniFile(file).ValueExists("Unload", "AutoFilter"));

    w.Wizard->ViewConfiguration().LoadSession(file);
    EXPECT_EQ(checks(target), (QList<bool>{true, true, true, false, true, true}));
    TIniFile plain(file);
    for (const char* key :
         {"TypedCells", "HeaderStyle", "FreezeHeader", "ColumnWidths", "LongNumbersAsText"})
      plain.DeleteKey("Unload", key);
    plain.UpdateFile();
    w.Wizard->ViewConfiguration().LoadSession(file);
    EXPECT_EQ(checks(target), QList<bool>(6, false));
  }
  {
    TOpenWizard<TNToNWizard> w(bench, "TableSetToExcelSet");
    TWizardDlg* target = w.Wizard->DestPage();
    EXPECT_EQ(checks(target), fresh);
    target->findChild<QCheckBox*>("chkTypedCells")->setChecked(false);
    w.Wizard->ViewConfiguration().SaveSessionOptions();
    const QString file = bench.File("presented.ula");
    w.Wizard->Session().SaveToFile(file);
    TIniFile saved(file);
    EXPECT_FALSE(saved.ValueExists("Unload", "TypedCells"));
    EXPECT_EQ(saved.ReadString("Unload", "FreezeHeader", ""), "-1");
  }
}

// The radio buttons of the all-tables Target page are chosen with their Alt
// letters; the session stores the choice's own text ("1 Table 1 Sheet", not the
// caption "1 Table 1 &Sheet"), so a session saved after choosing by keys and
// back again is the very file saved before.
TEST(TargetPage, StoreAndFileTypesChosenByAltLettersKeepTheSessionFile) {
  uitest::TBench bench;
  TOpenWizard<TNToNWizard> w(bench, "TableSetToExcelSet");
  auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(w.Wizard->DestPage());
  ASSERT_TRUE(target);
  TConvertSessionViewConfiguration& view = w.Wizard->ViewConfiguration();
  QDir().mkpath(bench.File("workbooks/all_tables"));
  view.LoadSession(bench.File("sessions/all_tables.ula"));
  auto save = [&](const QString& name) {
    view.SaveSessionOptions();
    w.Wizard->Session().SaveToFile(bench.File(name));
    QFile file(bench.File(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray before = save("before.ula");
  EXPECT_TRUE(before.contains("\nStoreType=1 Table 1 File\r\n")) << before.constData();
  EXPECT_TRUE(before.contains("\nFileType=Xlsx (Excel 2007)\r\n")) << before.constData();

  w.Wizard->Pages().front()->hide();
  target->show();
  target->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(target));
  auto press = [&](Qt::Key key, TRadioGroup* group, const QString& chosen) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, key,
                    Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return group->ItemText() == chosen; }))
        << group->ItemText().toStdString();
  };
  press(Qt::Key_S, target->rgStoreType, "1 Table 1 Sheet");
  press(Qt::Key_L, target->rgFileType, "Xls (Excel)");
  const QByteArray changed = save("changed.ula");
  EXPECT_TRUE(changed.contains("\nStoreType=1 Table 1 Sheet\r\n")) << changed.constData();
  EXPECT_TRUE(changed.contains("\nFileType=Xls (Excel)\r\n")) << changed.constData();
  EXPECT_FALSE(changed.contains('&'));

  press(Qt::Key_T, target->rgStoreType, "1 Table 1 File");
  press(Qt::Key_X, target->rgFileType, "Xlsx (Excel 2007)");
  EXPECT_EQ(save("after.ula"), before);
  target->hide();
}
