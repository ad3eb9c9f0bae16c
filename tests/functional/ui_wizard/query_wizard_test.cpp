// The query export wizard driven as a user drives it on the sample SQLite
// database: the SQL editor and "Show Data", the Target page's proposals and
// column map, the run settings, a run into an .xls or .xlsx workbook, and the saved
// session replayed by the command line to the same cells.
#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>

#include "base/ini_file.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "one_to_one_wizard.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/pages/open_query_dlg.h"
#include "ui/pages/output_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/simple_summary_dlg.h"
#include "ui/wizard/convert_wizard.h"
#include "wizard_support.h"
#include "workbook_json.h"

using uitest::Click;
using uitest::Later;

namespace {

struct TQueryWizard : uitest::TOneToOneWizard<TOpenQueryDlg> {
  explicit TQueryWizard(uitest::TBench& bench) : TOneToOneWizard(bench, "QueryToExcel") {}
};

QString Cell(QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QStringLiteral("<none>");
}

// Picks a text in the drop-down of a "Date Format" cell as a user does: the
// editor opens, an entry is chosen, the grid takes it.
QStringList ChooseDateFormat(QTableWidget* grid, int row, const QString& format) {
  grid->setCurrentCell(row, 3);
  grid->editItem(grid->item(row, 3));
  auto* combo = grid->viewport()->findChild<QComboBox*>();
  if (!combo) combo = grid->findChild<QComboBox*>();
  if (!combo) return {};
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  combo->setCurrentIndex(combo->findText(format));
  QAbstractItemDelegate* delegate = grid->itemDelegateForColumn(3);
  emit delegate->commitData(combo);
  emit delegate->closeEditor(combo);
  return items;
}

}  // namespace

class QueryWizard : public ::testing::TestWithParam<const char*> {};

TEST_P(QueryWizard, EditedSqlIsExportedWithoutShowDataAndTheSessionReplays) {
  const QString ext = GetParam();
  uitest::TBench bench;
  TQueryWizard w(bench);
  ASSERT_TRUE(w.Source && w.Target && w.Summary && w.Convert);
  const QString workbook = bench.File("customers." + ext);
  const QString session = bench.File("customers.ulq");
  QStringList formats;
  Later([&] {
    // Nothing typed: the page stays.
    Click(w.Source->NextButton());
    EXPECT_EQ(bench.Dialogs().Messages, QStringList{"Please input query."});
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Source);

    // The editor colours SQL in a fixed-pitch font and offers the four edits.
    EXPECT_TRUE(w.Source->edtSql->lexer() &&
                QString(w.Source->edtSql->lexer()->language()) == "SQL");
    // The font asked for, not what the machine's fonts resolve it to.
    const QString fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (int style : {QsciLexerSQL::Default, QsciLexerSQL::Keyword, QsciLexerSQL::Comment,
                      QsciLexerSQL::SingleQuotedString})
      EXPECT_EQ(w.Source->edtSql->lexer()->font(style).family(), fixedFamily) << style;
    EXPECT_EQ(w.Source->edtSql->lexer()->defaultFont().family(), fixedFamily);
    std::unique_ptr<QMenu> menu(w.Source->edtSql->NewContextMenu(nullptr));
    QStringList entries;
    for (QAction* action : menu->actions())
      entries << action->text() + " " + action->shortcut().toString();
    EXPECT_EQ(entries,
              (QStringList{"Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Select All Ctrl+A"}));

    w.Source->edtSql->setText(
        "select id, name, city, customer_since, credit_limit\nfrom customers where id <= 40");
    Click(w.Source->btnGetFields);
    EXPECT_EQ(w.Source->grdData->rowCount(), 11);
    EXPECT_EQ(Cell(w.Source->grdData, 0, 2), "name");
    EXPECT_EQ(Cell(w.Source->grdData, 1, 1), "1");

    Click(w.Source->NextButton());
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Target);
    // A query proposes "data" with the edit's extension and the sheet "Data".
    EXPECT_TRUE(w.Target->edtDataFile->text().endsWith("/data.xlsx"))
        << w.Target->edtDataFile->text().toStdString();
    EXPECT_EQ(w.Target->cbbSheetName->currentText(), "Data");
    EXPECT_FALSE(w.Target->chkNewFile->isEnabled());
    EXPECT_TRUE(w.Target->chkNewFile->isChecked());
    QTableWidget* map = w.Target->grdFields;
    ASSERT_EQ(map->rowCount(), 5);
    EXPECT_EQ(Cell(map, 3, 1), "customer_since");
    EXPECT_EQ(Cell(map, 3, 3), "yyyy-mm-dd");  // guessed from the sample
    EXPECT_EQ(Cell(map, 1, 3), "");
    EXPECT_EQ(Cell(map, 4, 4), "NULL");

    w.Target->edtDataFile->setText(workbook);
    map->item(2, 0)->setCheckState(Qt::Unchecked);  // city
    map->item(1, 2)->setText("Customer");
    map->item(4, 4)->setText("0");
    formats = ChooseDateFormat(map, 3, "dd/mm/yyyy");
    EXPECT_EQ(Cell(map, 3, 3), "dd/mm/yyyy");

    // Back on the Source page the SQL is edited and Next pressed without
    // "Show Data": the Target page keeps the last sample's columns.
    Click(w.Target->BackButton());
    w.Source->edtSql->setText(
        "select id, name, city, customer_since, credit_limit\nfrom customers where id <= 25");
    Click(w.Source->NextButton());
    EXPECT_EQ(map->rowCount(), 5);
    EXPECT_EQ(Cell(map, 1, 2), "Customer");
    EXPECT_EQ(w.Target->edtDataFile->text(), workbook);
    Click(w.Target->NextButton());
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Summary);

    // The run settings: Part, 20 rows after skipping 3, 5 errors, a log file
    // picked through the browse button.
    w.Summary->cbbConvertRows->setCurrentIndex(1);
    w.Summary->edtConvertRows->setValue(20);
    w.Summary->edtSkipRows->setValue(3);
    w.Summary->edtErrorsToAllow->setValue(5);
    EXPECT_TRUE(w.Summary->edtLogFile->isReadOnly());
    bench.Dialogs().FileAnswers << bench.File("query.log");
    w.Summary->edtLogFile->Browse();
    Click(w.Summary->NextButton());
    EXPECT_TRUE(w.Convert->ViewButton()->isEnabled());

    bench.Dialogs().FileAnswers << session;
    Click(w.Convert->SaveSessionButton());
    Click(w.Convert->CloseButton());
  });
  w.Wizard->ShowFirstPage();
  EXPECT_EQ(bench.Dialogs().Messages, QStringList{"Please input query."});
  ASSERT_FALSE(formats.isEmpty());
  EXPECT_EQ(formats.first(), "Not A Date");
  EXPECT_TRUE(formats.contains("yyyy-mm-dd"));

  const QJsonArray fromWizard = testsupport::ReadSheets(workbook);
  const QList<QStringList> cells = testsupport::SheetCells(fromWizard, "Data");
  ASSERT_EQ(cells.size(), 21);  // the header and rows 4 to 23
  EXPECT_EQ(cells.at(0), (QStringList{"id", "Customer", "customer_since", "credit_limit"}));
  EXPECT_EQ(cells.at(1).value(0), "#4");
  EXPECT_EQ(cells.at(20).value(0), "#23");
  EXPECT_GT(QFileInfo(bench.File("query.log")).size(), 10);
  // A workbook that did not exist before has no former copy.
  EXPECT_FALSE(QFileInfo::exists(workbook + ".bak"));

  // What the session holds, as the command line reads it.
  TIniFile ini(session);
  EXPECT_TRUE(ini.ReadString("Unload", "Sql", "").endsWith("where id <= 25"));
  EXPECT_EQ(ini.ReadString("Unload", "LoadRowsType", ""), "Part");
  EXPECT_EQ(ini.ReadString("Unload", "LoadRows", ""), "20");
  EXPECT_EQ(ini.ReadString("Unload", "SkipRows", ""), "3");
  EXPECT_EQ(ini.ReadString("Unload", "ErrorsToAllow", ""), "5");
  EXPECT_EQ(ini.ReadString("Unload", "LogFile", ""), bench.File("query.log"));
  EXPECT_EQ(ini.ReadString("Unload", "Fields", ""),
            "id###NULL|Customer###NULL|customer_since##dd/mm/yyyy#NULL|credit_limit###0");

  ASSERT_TRUE(QFile::rename(workbook, bench.File("wizard." + ext)));
  EXPECT_EQ(uitest::RunTarvelo({"dbtype=sqlite", "database=" + bench.Database(),
                                "session=" + session, "logfile=" + bench.File("cmd.log")}),
            0);
  EXPECT_EQ(testsupport::SheetCells(testsupport::ReadSheets(workbook), "Data"), cells);
}

INSTANTIATE_TEST_SUITE_P(Formats, QueryWizard, ::testing::Values("xls", "xlsx"));

// A statement the database refuses: "Show Data" and Next show the database's
// message and keep the page; mended, Next moves on with the columns, and a
// later failing edit is caught by Next without changing the Target page.
TEST(QueryWizardFailures, TheDatabasesMessageKeepsTheSourcePage) {
  uitest::TBench bench;
  TQueryWizard w(bench);
  ASSERT_TRUE(w.Source && w.Target);
  QStringList& messages = bench.Dialogs().Messages;
  Later([&] {
    QStringList labels;
    for (const QLabel* label : w.Source->findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains("Showing the first 10 records")) << labels.join("|").toStdString();
    w.Source->edtSql->setText("select id, nosuch from customers");
    Click(w.Source->btnGetFields);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).contains("no such column: nosuch")) << messages.at(0).toStdString();
    Click(w.Source->NextButton());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(1), messages.at(0));
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Source);

    w.Source->edtSql->setText("select id, name from customers");
    Click(w.Source->NextButton());
    EXPECT_EQ(messages.size(), 2);
    ASSERT_EQ(w.Wizard->CurrentPage(), w.Target);
    EXPECT_EQ(w.Target->grdFields->rowCount(), 2);

    Click(w.Target->BackButton());
    w.Source->edtSql->setText("select id, name from no_such_table");
    Click(w.Source->NextButton());
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages.at(2).contains("no such table: no_such_table"))
        << messages.at(2).toStdString();
    EXPECT_EQ(w.Wizard->CurrentPage(), w.Source);
    EXPECT_EQ(w.Target->grdFields->rowCount(), 2);
    w.Wizard->Pages().front()->close();
  });
  w.Wizard->ShowFirstPage();
}
