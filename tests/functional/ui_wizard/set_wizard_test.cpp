// The table-set exports driven through their real pages on the sample SQLite
// database: the table list page, the single and the set Target pages, the Map
// page with its row viewer, runs into .xlsx and .xls workbooks, and the saved
// sessions replayed by the command line to the same cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "base/ini_file.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/source_set_options.h"
#include "engine/session/convert_session.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/radio_group.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/pages/item_map_dlg.h"
#include "ui/pages/output_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/save_excel_set_enhance_dlg.h"
#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/pages/simple_summary_dlg.h"
#include "ui/sql/view_data_form.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/step_panel.h"
#include "wizard_support.h"
#include "workbook_json.h"

using uitest::Click;
using uitest::Later;

namespace {

// Collects one column's text in row order. A missing item gives an empty string, so the list is
// always as long as the grid has rows and a comparison also catches extra or missing rows.
QStringList Column(QTableWidget* grid, int column) {
  QStringList texts;
  for (int row = 0; row < grid->rowCount(); ++row)
    texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
  return texts;
}

// Returns the names of rows whose column-0 item is checked, read from nameColumn and in the grid's
// current display order. Rows with no column-0 item are skipped.
QStringList Checked(QTableWidget* grid, int nameColumn) {
  QStringList names;
  for (int row = 0; row < grid->rowCount(); ++row)
    if (grid->item(row, 0) && grid->item(row, 0)->checkState() == Qt::Checked)
      names << grid->item(row, nameColumn)->text();
  return names;
}

// Sets every row: the names in the list are checked and all others unchecked, so the call replaces
// the selection instead of adding to it. Names absent from the grid are ignored. Each row is
// expected to have items in column 0 and in nameColumn.
void Tick(QTableWidget* grid, int nameColumn, const QStringList& names) {
  for (int row = 0; row < grid->rowCount(); ++row)
    grid->item(row, 0)->setCheckState(
        names.contains(grid->item(row, nameColumn)->text()) ? Qt::Checked : Qt::Unchecked);
}

// Gives one "name=comment" string per step of the page's step panel, e.g. "Map=Map Items", so the
// whole panel can be compared in one expectation.
QStringList Steps(TWizardDlg* page) {
  QStringList steps;
  for (int i = 0; i < page->StepPanel()->StepCount(); ++i)
    steps << page->StepPanel()->StepName(i) + "=" + page->StepPanel()->StepComment(i);
  return steps;
}

// Takes the factory's wizard as TWizard and arms a 240000 ms timer. If the wizard is still running
// when it fires, the timer closes the first page, so a test that stops midway does not leave the
// modal run open.
template <class TWizard>
std::unique_ptr<TWizard> NewWizard(uitest::TBench& bench, const TConvertTypeOptions& type) {
  auto wizard = TakeAs<TWizard>(bench.SessionFactory().NewWizard(type), "TObject");
  TWizard* raw = wizard.get();
  Later(
      [raw] {
        if (raw->IsRunning()) raw->Pages().front()->close();
      },
      240000);
  return wizard;
}

// Runs the command-line converter on the sample database with the given session. It writes its own
// cmd.log so the wizard's log is untouched. The tests expect exit code 0.
int RunCommandLine(uitest::TBench& bench, const QString& session) {
  return uitest::RunTarvelo({"dbtype=sqlite", "database=" + bench.Database(), "session=" + session,
                             "logfile=" + bench.File("cmd.log")});
}

}  // namespace

// Parametrised by workbook extension; each case writes and replays a file of that format.
class SimilarTables : public ::testing::TestWithParam<const char*> {};

TEST_P(SimilarTables, GoIntoOneSheetAndTheSessionReplays) {
  const QString ext = GetParam();
  uitest::TBench bench;
  auto type = TConvertTypeOptions::CreateForConvertType("TableSetToExcel");
  auto wizard = NewWizard<TNTo1Wizard>(bench, *type);
  auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(wizard->SourceSetPage());
  auto* target = qobject_cast<TSaveExcelDlg*>(wizard->DestPage());
  auto* summary = qobject_cast<TSimpleSummaryDlg*>(wizard->SummaryPage());
  auto* convert = qobject_cast<TOutputAllDlg*>(wizard->ConvertPage());
  ASSERT_TRUE(source && target && summary && convert);
  const QString workbook = bench.File("orders." + ext);
  const QString session = bench.File("orders.uls");
  // The lambda is queued with Later and acts on the pages while the modal run started at 436 is
  // open. The checks after 436 see the files and messages it left.
  Later([&] {
    QTableWidget* list = source->grdTableList;
    const QStringList tables = {"customers", "orders", "orders_2023", "orders_2024", "products"};
    EXPECT_EQ(Column(list, 1), tables);
    // Nothing is ticked when the page opens.
    EXPECT_EQ(Checked(list, 1), QStringList());  // the user ticks the similar tables
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "Table");
    EXPECT_GE(list->columnWidth(1), 240);
    // Views are appended after the tables and removed again.
    Click(source->chkShowViews);
    // The view order_lines is appended after the five tables, and the second click removes it
    // again.
    EXPECT_EQ(Column(list, 1), tables + QStringList{"order_lines"});
    Click(source->chkShowViews);
    EXPECT_EQ(Column(list, 1), tables);
    // Sorted by name, descending on the second click.
    QHeaderView* header = list->horizontalHeader();
    // Clicks 20 px into the header section of column 1. The first click sorts ascending
    // ("customers" first) and the second descending ("products" first). The grid stays descending
    // for the rest of the test.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2));
    EXPECT_EQ(Column(list, 1).first(), "customers");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2));
    EXPECT_EQ(Column(list, 1).first(), "products");

    // With nothing selected, Next shows the message and keeps the page. The same single message is
    // checked again after the run at 437.
    Click(source->btnSelectNone);
    Click(source->NextButton());
    EXPECT_EQ(bench.Dialogs().Messages, QStringList{"Please select items."});
    EXPECT_EQ(wizard->CurrentPage(), source);
    // Only the two yearly order tables are ticked, and the session's source set then holds exactly
    // 2 items.
    Tick(list, 1, {"orders_2023", "orders_2024"});
    Click(source->NextButton());
    ASSERT_EQ(wizard->CurrentPage(), target);
    EXPECT_EQ(wizard->Session().SourceSet().ItemCount(), 2);

    // The second table comes first in the descending grid; the proposal is
    // made from the first chosen one.
    EXPECT_TRUE(target->edtDataFile->text().endsWith("/orders_2024.xlsx"))
        << target->edtDataFile->text().toStdString();
    // The sheet name is proposed from the same table as the file name: orders_2024, the first of
    // the ticked rows in descending order.
    EXPECT_EQ(target->cbbSheetName->currentText(), "orders_2024");
    QTableWidget* map = target->grdFields;
    EXPECT_EQ(Column(map, 1), (QStringList{"id", "customer_id", "product_id", "quantity",
                                           "unit_price", "ordered_at", "shipped_on", "note"}));
    target->edtDataFile->setText(workbook);
    // The default rows per sheet is the format's sheet limit: 1048576 for xlsx, 65536 for xls.
    EXPECT_EQ(target->edtRecordsPerSheet->value(), ext == "xlsx" ? 1048576 : 65536);
    target->cbbSheetName->setEditText("Orders");
    // Row 7 ("note") is unchecked, which leaves seven header columns, and row 3 is renamed from
    // quantity to qty; both show at 443.
    map->item(7, 0)->setCheckState(Qt::Unchecked);  // note
    map->item(3, 2)->setText("qty");
    Click(target->NextButton());
    ASSERT_EQ(wizard->CurrentPage(), summary);
    Click(summary->NextButton());
    // The answer is queued before the click so that the save dialog returns the session path.
    bench.Dialogs().FileAnswers << session;
    Click(convert->SaveSessionButton());
    Click(convert->CloseButton());
  });
  wizard->ShowFirstPage();
  EXPECT_EQ(bench.Dialogs().Messages, QStringList{"Please select items."});

  const QJsonArray fromWizard = testsupport::ReadSheets(workbook);
  EXPECT_EQ(testsupport::SheetNames(fromWizard), QStringList{"Orders"});
  const QList<QStringList> cells = testsupport::SheetCells(fromWizard, "Orders");
  // 3001 is one header plus 3000 rows taken from the two tables together.
  ASSERT_EQ(cells.size(), 3001);  // both years' orders under one header
  EXPECT_EQ(cells.at(0), (QStringList{"id", "customer_id", "product_id", "qty", "unit_price",
                                      "ordered_at", "shipped_on"}));
  // The session keeps the grid's descending order, so orders_2024 comes before orders_2023.
  EXPECT_EQ(TIniFile(session).ReadString("Unload", "SelectedItems", ""), "orders_2024,orders_2023");

  // The wizard's file is moved away so that the command line must write a new workbook at the same
  // path, and its cells are then compared with the wizard's.
  ASSERT_TRUE(QFile::rename(workbook, bench.File("wizard." + ext)));
  EXPECT_EQ(RunCommandLine(bench, session), 0);
  EXPECT_EQ(testsupport::SheetCells(testsupport::ReadSheets(workbook), "Orders"), cells);
}

INSTANTIATE_TEST_SUITE_P(Formats, SimilarTables, ::testing::Values("xlsx", "xls"));

TEST(SetWizard, AllTablesGoIntoOneWorkbookEachThroughTheMapPage) {
  uitest::TBench bench;
  auto type = TConvertTypeOptions::CreateForConvertType("TableSetToExcelSet");
  auto wizard = NewWizard<TNToNWizard>(bench, *type);
  auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(wizard->SourceSetPage());
  auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(wizard->DestPage());
  auto* map = qobject_cast<TItemMapDlg*>(wizard->ItemMapPage());
  auto* summary = qobject_cast<TSimpleSummaryDlg*>(wizard->SummaryPage());
  auto* convert = qobject_cast<TOutputAllDlg*>(wizard->ConvertPage());
  ASSERT_TRUE(source && target && map && summary && convert);
  // The Map page's step panel lists five steps, with Map between Target and Summary.
  EXPECT_EQ(Steps(map), (QStringList{"Open Source=Open Source Set", "Target=Set Target Set",
                                     "Map=Map Items", "Summary=Summary", "Convert=Convert Data"}));
  // The folder is created beforehand because Next rejects a directory that does not exist
  // (491–494).
  const QString folder = bench.File("books");
  QDir().mkpath(folder);
  const QString session = bench.File("all.ula");
  QStringList viewed;
  Later([&] {
    Click(source->chkShowViews);
    // order_lines is tickable only because views are now shown.
    Tick(source->grdTableList, 1, {"customers", "products", "order_lines"});
    Click(source->NextButton());
    ASSERT_EQ(wizard->CurrentPage(), target);

    // One file per table: the folder is used, the file name is not, and an
    // empty file name never limits the rows per sheet.
    EXPECT_EQ(target->rgStoreType->ItemText(), "1 Table 1 File");
    EXPECT_EQ(target->rgFileType->Items(), (QStringList{"Xls (Excel)", "Xlsx (Excel 2007)"}));
    // New targets are .xlsx; this run writes .xls workbooks.
    EXPECT_EQ(target->rgFileType->ItemText(), "Xlsx (Excel 2007)");
    // Button 0 is the Xls entry, following the order of Items().
    target->rgFileType->Button(0)->click();
    EXPECT_TRUE(target->edtDataFolder->text().endsWith("/export_tables"));
    EXPECT_TRUE(QFileInfo(target->edtDataFolder->text()).isDir());
    EXPECT_TRUE(target->edtDataFolder->isEnabled());
    EXPECT_FALSE(target->edtDataFile->isEnabled());
    EXPECT_FALSE(target->grdFields->isVisible());
    // The spin box takes 70000 here. The value is reset to 65536 before going on.
    target->edtRecordsPerSheet->setValue(70000);
    EXPECT_EQ(target->edtRecordsPerSheet->value(), 70000);
    target->edtRecordsPerSheet->setValue(65536);
    target->edtDataFolder->setText(bench.File("missing"));
    Click(target->NextButton());
    EXPECT_EQ(bench.Dialogs().Messages,
              QStringList{"Directory \"" + bench.File("missing") + "\" does not exist."});
    target->edtDataFolder->setText(folder);
    Click(target->NextButton());
    ASSERT_EQ(wizard->CurrentPage(), map);

    // The chosen tables in the Open Source page's order; only "Source Item" shows.
    QTableWidget* grid = map->grdTables;
    // The Map grid keeps the Open Source page's order, not the order in which the items were named
    // to Tick.
    EXPECT_EQ(Column(grid, 1), (QStringList{"customers", "products", "order_lines"}));
    EXPECT_TRUE(grid->isColumnHidden(0));
    for (int column : {2, 3, 4, 5}) EXPECT_TRUE(grid->isColumnHidden(column)) << column;
    EXPECT_FALSE(map->btnSelectAll->isVisible());

    // Nothing included: Next stops with the message.
    for (int row = 0; row < grid->rowCount(); ++row)
      grid->item(row, 0)->setCheckState(Qt::Unchecked);
    Click(map->NextButton());
    EXPECT_EQ(bench.Dialogs().Messages.last(), "please select items");
    EXPECT_EQ(wizard->CurrentPage(), map);
    for (int row = 0; row < grid->rowCount(); ++row) grid->item(row, 0)->setCheckState(Qt::Checked);

    // The "..." button of a row shows the table's first rows.
    Later([&] {
      auto* rows = qobject_cast<TViewDataForm*>(QApplication::activeModalWidget());
      if (!rows) return;
      const QAbstractItemModel* model = rows->grdData->model();
      viewed << rows->windowTitle() << QString::number(model->rowCount() > 0)
             << model->headerData(1, Qt::Horizontal).toString();
      rows->reject();
    });
    // The click lands 6 px inside the right edge of row 0's name cell, where the "..." button
    // sits. Row 0 is customers, so the header expected at 542 is "name".
    const QRect cell = grid->visualItemRect(grid->item(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 6, cell.center().y()));

    Click(map->NextButton());
    ASSERT_EQ(wizard->CurrentPage(), summary);
    Click(summary->NextButton());
    // The '&' mnemonic marker is removed before comparing the button text.
    EXPECT_EQ(convert->ViewButton()->text().remove('&'), "View Last");
    // The items counted on the Convert page, each table's result on the Map page.
    EXPECT_EQ(convert->pbBatch->value(), convert->pbBatch->maximum());
    // Column 4 holds each table's status and column 5 its row count. The counts 500, 200 and 3000
    // match the 501, 201 and 3001 sheet rows once the header is added.
    EXPECT_EQ(Column(grid, 4), (QStringList{"Success", "Success", "Success"}));
    EXPECT_EQ(Column(grid, 5), (QStringList{"500", "200", "3000"}));
    EXPECT_FALSE(grid->isColumnHidden(4));
    // View opens the last file written; 543 expects order_lines.xls, the third and last table.
    Click(convert->ViewButton());
    bench.Dialogs().FileAnswers << session;
    Click(convert->SaveSessionButton());
    Click(convert->CloseButton());
  });
  wizard->ShowFirstPage();
  EXPECT_EQ(viewed, (QStringList{"View Data", "1", "name"}));
  EXPECT_EQ(bench.Dialogs().Opened, QStringList{folder + "/order_lines.xls"});

  // QMap walks its keys in sorted order, not the selection order. Each file must hold exactly one
  // sheet, and it is deleted after reading so that the replay has to recreate it.
  const QMap<QString, int> expectedRows = {
      {"customers", 501}, {"products", 201}, {"order_lines", 3001}};
  QMap<QString, QList<QStringList>> fromWizard;
  for (auto it = expectedRows.begin(); it != expectedRows.end(); ++it) {
    const QString file = folder + "/" + it.key() + ".xls";
    const QJsonArray sheets = testsupport::ReadSheets(file);
    ASSERT_EQ(testsupport::SheetNames(sheets).size(), 1) << file.toStdString();
    fromWizard[it.key()] = testsupport::SheetCells(sheets, testsupport::SheetNames(sheets).at(0));
    EXPECT_EQ(fromWizard[it.key()].size(), it.value()) << it.key().toStdString();
    ASSERT_TRUE(QFile::remove(file));
  }
  EXPECT_EQ(RunCommandLine(bench, session), 0);
  // value(0) yields an empty sheet name if a replayed file has no sheets, and the comparison then
  // fails instead of crashing.
  for (auto it = fromWizard.begin(); it != fromWizard.end(); ++it) {
    const QJsonArray sheets = testsupport::ReadSheets(folder + "/" + it.key() + ".xls");
    EXPECT_EQ(testsupport::SheetCells(sheets, testsupport::SheetNames(sheets).value(0)), it.value())
        << it.key().toStdString();
  }
}

// Store type button 1 puts every table into its own sheet of one workbook, and file type button 1
// picks xlsx.
TEST(SetWizard, AllTablesGoIntoSheetsOfOneXlsxWorkbook) {
  uitest::TBench bench;
  auto type = TConvertTypeOptions::CreateForConvertType("TableSetToExcelSet");
  auto wizard = NewWizard<TNToNWizard>(bench, *type);
  auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(wizard->SourceSetPage());
  auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(wizard->DestPage());
  auto* map = qobject_cast<TItemMapDlg*>(wizard->ItemMapPage());
  auto* summary = qobject_cast<TSimpleSummaryDlg*>(wizard->SummaryPage());
  auto* convert = qobject_cast<TOutputAllDlg*>(wizard->ConvertPage());
  const QString workbook = bench.File("all.xlsx");
  const QString session = bench.File("sheets.ula");
  Later([&] {
    Tick(source->grdTableList, 1, {"customers", "products"});
    Click(source->NextButton());
    target->rgStoreType->Button(1)->click();
    target->rgFileType->Button(1)->click();
    target->edtDataFile->setText(workbook);
    Click(target->NextButton());
    ASSERT_EQ(wizard->CurrentPage(), map);
    Click(map->NextButton());
    ASSERT_EQ(wizard->CurrentPage(), summary);
    Click(summary->NextButton());
    Click(convert->ViewButton());
    bench.Dialogs().FileAnswers << session;
    Click(convert->SaveSessionButton());
    Click(convert->CloseButton());
  });
  wizard->ShowFirstPage();
  // No dialog message is expected anywhere in this run.
  EXPECT_TRUE(bench.Dialogs().Messages.isEmpty())
      << bench.Dialogs().Messages.join("; ").toStdString();
  EXPECT_EQ(bench.Dialogs().Opened, QStringList{workbook});

  const QJsonArray fromWizard = testsupport::ReadSheets(workbook);
  QStringList names = testsupport::SheetNames(fromWizard);
  names.sort();
  EXPECT_EQ(names, (QStringList{"customers", "products"}));
  EXPECT_EQ(testsupport::SheetCells(fromWizard, "customers").size(), 501);
  EXPECT_EQ(testsupport::SheetCells(fromWizard, "products").size(), 201);
  ASSERT_TRUE(QFile::rename(workbook, bench.File("wizard.xlsx")));
  EXPECT_EQ(RunCommandLine(bench, session), 0);
  const QJsonArray fromCommandLine = testsupport::ReadSheets(workbook);
  EXPECT_EQ(testsupport::SheetNames(fromCommandLine), testsupport::SheetNames(fromWizard));
  for (const QString& sheet : names)
    EXPECT_EQ(testsupport::SheetCells(fromCommandLine, sheet),
              testsupport::SheetCells(fromWizard, sheet))
        << sheet.toStdString();
}

// A session is written by hand that names a table the database does not have, between two that it
// does.
TEST(SetWizard, ALoadedSelectionNamingAGoneTableKeepsTheOthers) {
  uitest::TBench bench;
  const QString session = bench.File("sessions/all_tables.ula");
  {
    TIniFile ini(session);
    ini.WriteString("Unload", "SelectedItems", "customers,gone_table,order_lines");
    ini.UpdateFile();
  }
  // The folder the Target page shows at 635 exists before the session is loaded.
  QDir().mkpath(bench.File("workbooks/all_tables"));
  auto type = TConvertTypeOptions::CreateForConvertType("TableSetToExcelSet");
  auto wizard = NewWizard<TNToNWizard>(bench, *type);
  auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(wizard->SourceSetPage());
  auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(wizard->DestPage());
  auto* map = qobject_cast<TItemMapDlg*>(wizard->ItemMapPage());
  Later([&] {
    // A loaded session opens on the Summary page, so the test walks back through Map, Target and
    // Source.
    EXPECT_EQ(wizard->CurrentPage(), wizard->SummaryPage());
    Click(wizard->SummaryPage()->BackButton());
    ASSERT_EQ(wizard->CurrentPage(), map);
    EXPECT_TRUE(Column(map->grdTables, 1).contains("customers"));
    Click(map->BackButton());
    ASSERT_EQ(wizard->CurrentPage(), target);
    // Keys that the session does not hold fall back to the defaults: xlsx and 1048576 rows per
    // sheet.
    EXPECT_EQ(target->rgFileType->ItemText(), "Xlsx (Excel 2007)");
    EXPECT_EQ(target->edtRecordsPerSheet->value(), 1048576);
    EXPECT_TRUE(target->edtDataFolder->text().endsWith("/workbooks/all_tables"));
    Click(target->BackButton());
    ASSERT_EQ(wizard->CurrentPage(), source);
    // order_lines appears only with views shown (395), and the box comes back ticked.
    EXPECT_TRUE(source->chkShowViews->isChecked());
    // The unknown name is dropped while the two remaining names stay ticked in list order.
    EXPECT_FALSE(Column(source->grdTableList, 1).contains("gone_table"));
    EXPECT_EQ(Checked(source->grdTableList, 1), (QStringList{"customers", "order_lines"}));
    // Next takes the list as it stands; the Map page follows it.
    Click(source->NextButton());
    Click(target->NextButton());
    ASSERT_EQ(wizard->CurrentPage(), map);
    EXPECT_EQ(Column(map->grdTables, 1), (QStringList{"customers", "order_lines"}));
    // Cancel ends the run. The check after LoadSession then shows that the missing table raised no
    // message at any point.
    Click(map->CancelButton());
  });
  wizard->LoadSession(session);
  EXPECT_TRUE(bench.Dialogs().Messages.isEmpty())
      << bench.Dialogs().Messages.join("; ").toStdString();
}
