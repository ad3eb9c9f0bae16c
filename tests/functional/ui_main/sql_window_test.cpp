// The SQL window and the data viewers as a user meets them, on a copy of the
// sample SQLite database and on the SQL Server stand-in: queries and scripts,
// DEFINE values and placeholder questions, failures in red, cached edits
// written back, the copy modes, long cell values, SQL files with their byte
// order marks, and a million-row table fetched on demand.
#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "pg_test_server.h"
#include "tds_test_server.h"
#include "ui/framework/user_dialogs.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/form_manager.h"
#include "ui/main/main_form.h"
#include "ui/main/mdi_pager.h"
#include "ui/sql/db_info_dlg.h"
#include "ui/sql/pan_db_grid.h"
#include "ui/sql/sql_form.h"
#include "ui/sql/sql_mru_list.h"
#include "ui/sql/sql_result_model.h"
#include "ui/sql/text_viewer_form.h"
#include "ui/sql/view_data_form.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// A seconds figure: digits, then optionally a dot or comma and more digits, so either decimal
// separator passes, e.g. "0.012" or "0,012".
const QRegularExpression kSeconds(QStringLiteral("^\\d+([.,]\\d+)?$"));

// "N Affected" and the seconds line of a run that gave no rows.
void ExpectAffected(const QString& info, const QString& before, int affected) {
  // The last two lines must be "N Affected" and the seconds; everything before them is joined back
  // and must equal before, e.g. "3 Affected\n0.01 seconds. " gives two lines and before "".
  const QStringList lines = info.split('\n');
  ASSERT_GE(lines.size(), 2) << info.toStdString();
  EXPECT_EQ(lines.mid(0, lines.size() - 2).join('\n'), before);
  EXPECT_EQ(lines.at(lines.size() - 2), QString::number(affected) + " Affected");
  const QString seconds = lines.last();
  ASSERT_TRUE(seconds.endsWith(" seconds. ")) << seconds.toStdString();
  // chopped(10) drops " seconds. ", which is ten characters, and leaves only the number for
  // kSeconds.
  EXPECT_TRUE(kSeconds.match(seconds.chopped(10)).hasMatch()) << seconds.toStdString();
}

// Base fixture that owns the connection factory and the current SQL window; derived fixtures
// create the factory and then call NewForm.
class SqlWindowBase : public InteractiveRun {
 protected:
  // The form goes first because it was given a raw pointer to the factory; both go before the base
  // TearDown.
  void TearDown() override {
    form.reset();
    factory.reset();
    InteractiveRun::TearDown();
  }

  // Replaces, and so destroys, any previous window, then binds the new one to the factory and
  // shows it so that focus and visibility checks work.
  TSqlForm& NewForm() {
    form = std::make_unique<TSqlForm>();
    form->SetDBObjectFactory(factory.get());
    form->resize(900, 600);
    form->show();
    return *form;
  }
  // Sets the text directly and runs it, without the keyboard.
  void Run(const QString& text) {
    form->SetSqlText(text);
    form->RunSql();
  }
  // Replaces the editor's text as a user does: select all, type, then Run.
  void TypeOverAndRun(const QString& text) {
    // Ctrl+A selects all in the editor so the typing replaces the selection; keyClicks with empty
    // text types nothing, so Delete erases instead.
    form->edtSql->setFocus();
    QTest::keyClick(form->edtSql, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
      QTest::keyClick(form->edtSql, Qt::Key_Delete);
    else
      QTest::keyClicks(form->edtSql, text);
    // Runs through the action, as the toolbar and shortcuts do.
    form->actRunSql->trigger();
  }
  // Runs its own query on the factory's connection, outside the window, and returns the first
  // field as text; this checks what the window really wrote.
  QString Scalar(const QString& sql) {
    TDBQuery query(&factory->GetConnection());
    query.SetSql(sql);
    query.Execute();
    return query.FieldText(0);
  }

  std::unique_ptr<TDBObjectFactory> factory;
  std::unique_ptr<TSqlForm> form;
};

class SqlWindow : public SqlWindowBase {
 protected:
  // Every test gets a fresh copy of the sample database in its folder, so edits and new tables
  // never reach the next test.
  void SetUp() override {
    SqlWindowBase::SetUp();
    database = folder.file("sample.db");
    ASSERT_TRUE(QFile::copy(SampleDatabase(), database));
    factory = std::make_unique<TDBObjectFactory>("Sqlite");
    // The SQLite logon parameter is sqlite_database=<path>.
    ASSERT_TRUE(factory->GetLogon().LogonFromParams({"sqlite_database=" + database}));
    NewForm();
  }
  QString database;
};

// A new window shows the empty message panel, the grid hidden and no text.
TEST_F(SqlWindow, BeforeTheFirstRunTheEmptyMessagePanelShows) {
  EXPECT_TRUE(form->pnlInfo->isVisible());
  EXPECT_FALSE(form->pnlGrid->isVisible());
  EXPECT_EQ(form->InfoText(), "");
  // Focus is checked only when the application has a focus window.
  EXPECT_TRUE(form->edtSql->hasFocus() || !QGuiApplication::focusWindow());

  // The vertical toolbar, in its order, with its hints.
  QStringList hints;
  // The toolbar's widgets are read in order, so both the order and the tooltips are checked.
  for (QAction* action : form->tbTools->actions())
    hints << form->tbTools->widgetForAction(action)->toolTip();
  EXPECT_EQ(hints,
            QStringList({"Open Sql File", "Save Sql", "Clear Text", "Execute", "Word Wrap"}));
  // Two clicks toggle word wrap on and back off.
  form->btnWrap->click();
  EXPECT_EQ(form->edtSql->wrapMode(), QsciScintilla::WrapWord);
  form->btnWrap->click();
  EXPECT_EQ(form->edtSql->wrapMode(), QsciScintilla::WrapNone);

  // F8, F5 and Ctrl+Enter run from the editor; Clear empties it.
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  } runKeys[] = {{Qt::Key_F8, Qt::NoModifier},
                 {Qt::Key_F5, Qt::NoModifier},
                 {Qt::Key_Return, Qt::ControlModifier},
                 {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier}};
  // Window-level shortcuts match only in the active window, so the test waits for activation
  // before sending keys.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Each key runs "select i as f"; the first cell must be i, and the unchanged editor text shows
  // that the key, e.g. Ctrl+Enter, inserted nothing.
  for (int i = 0; i < 4; ++i) {
    form->SetSqlText(QString("select %1 as f").arg(i));
    form->edtSql->setFocus();
    QTest::keyClick(form->edtSql, runKeys[i].Key, runKeys[i].Modifiers);
    ASSERT_TRUE(form->pnlGrid->isVisible()) << i;
    EXPECT_EQ(form->ResultModel().ValueText(0, 0), QString::number(i));
    EXPECT_EQ(form->SqlText(), QString("select %1 as f").arg(i)) << "the key reached the editor";
  }
  // Ctrl+S saves the editor's text, Ctrl+O opens a file.
  const QString file = folder.file("by keys.sql");
  // FilesToSave queues answers for the save dialog; an empty queue afterwards proves Ctrl+S asked
  // exactly once.
  dialogs->FilesToSave << file;
  form->edtSql->setFocus();
  QTest::keyClick(form->edtSql, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogs->FilesToSave.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(file));
  form->actClear->trigger();
  EXPECT_EQ(form->SqlText(), "");
  dialogs->FilesToOpen << file;
  // The reopened file holds the text saved last, from the loop's final pass, where i was 3.
  QTest::keyClick(form->edtSql, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(form->SqlText(), "select 3 as f");
  form->actClear->trigger();
  EXPECT_EQ(form->SqlText(), "");
}

TEST_F(SqlWindow, SelectShowsTheGridWithRecordCountAndSeconds) {
  // Leading blanks, a newline and upper-case SELECT are still run as a query.
  Run("  \n  SELECT * from orders");
  EXPECT_TRUE(form->pnlGrid->isVisible());
  EXPECT_FALSE(form->pnlInfo->isVisible());
  const QString status = form->StatusText();
  // The status reads "<count> record(s)  <seconds> second(s)"; mid(16) skips "3000 record(s)  "
  // (16 characters) and chopped(10) drops " second(s)".
  ASSERT_TRUE(status.startsWith("3000 record(s)  ")) << status.toStdString();
  ASSERT_TRUE(status.endsWith(" second(s)")) << status.toStdString();
  EXPECT_TRUE(kSeconds.match(status.mid(16).chopped(10)).hasMatch()) << status.toStdString();
  TSqlResultModel& model = form->ResultModel();
  EXPECT_EQ(model.columnCount(), 8);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "id");
  // Between 50 and 3000 rows are loaded, so the grid did not read all 3000 at once.
  EXPECT_GE(model.rowCount(), 50);
  EXPECT_LT(model.rowCount(), 3000);
  EXPECT_TRUE(model.IsEditable());
  // Column widths are capped at 200.
  for (int column = 0; column < model.columnCount(); ++column)
    EXPECT_LE(form->SqlGrid->columnWidth(column), 200);

  // Only "select * from" one table can be edited; a pragma shows rows without a count.
  Run("select count(*) from orders");
  // A count is not "select * from" one table, so it cannot be edited; its single row still gets a
  // count.
  EXPECT_FALSE(form->ResultModel().IsEditable());
  EXPECT_TRUE(form->StatusText().startsWith("1 record(s)  "));
  Run("pragma table_info(orders)");
  EXPECT_EQ(form->ResultModel().rowCount(), 8);
  EXPECT_FALSE(form->StatusText().contains("record(s)")) << form->StatusText().toStdString();
}

TEST_F(SqlWindow, ScriptsShowTheAffectedTotal) {
  // Affected rows add up across the statements: 1500 inserted plus 300 deleted (x from 1201 to
  // 1500) gives 1800; create statements add nothing.
  Run("create table t(x integer);\n"
      "insert into t with recursive c(n) as (select 1 union all select n + 1 from c where n < "
      "1500) select n from c;\n"
      "create index t_x on t(x);\n"
      "delete from t where x > 1200;");
  EXPECT_TRUE(form->pnlInfo->isVisible());
  EXPECT_FALSE(form->pnlGrid->isVisible());
  EXPECT_FALSE(form->InfoIsRed());
  ExpectAffected(form->InfoText(), "", 1800);

  // Every 1,000 rows the window shows the total so far and lets events through.
  QStringList seen;
  // A zero-interval timer fires whenever the event loop runs, so it samples the info text during
  // the run; it only fires if the run lets events through.
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] { seen << form->InfoText(); });
  probe.start();
  // Inserts 500, 500 and 10 rows: the total reaches 1000 after the second insert and ends at 1010.
  Run("create table u(x integer); insert into u select x from t where x <= 500;"
      "insert into u select x from t where x <= 500; insert into u select x from t where x <= 10;");
  probe.stop();
  EXPECT_TRUE(seen.contains("Executing... 1000 Affected")) << seen.join("|").toStdString();
  ExpectAffected(form->InfoText(), "", 1010);
  // t holds 1200 rows after the delete above, so three updates of every row give 3600.
  Run("update t set x = x + 1; update t set x = x + 1; update t set x = x + 1");
  ExpectAffected(form->InfoText(), "", 3600);
  // A run without rows leaves the status line empty.
  EXPECT_EQ(form->StatusText(), "");
}

TEST_F(SqlWindow, FailuresAreShownInRed) {
  // Each failure shows the database's message in red, then the rows the run
  // affected before it failed and the time.
  struct Case {
    const char* sql;
    QStringList errors;  // one line each, in this order
    int affected;
    const char* rowsOfA;
  } const cases[] = {
      {"select * from no_such_table", {"no such table: no_such_table"}, 0, nullptr},
      {"update no_such_table set x = 1", {"no such table: no_such_table"}, 0, nullptr},
      // A failing statement stops the script; the connection is opened again.
      {"create table a(x int); insert into a values (1); insert into nowhere values (1); "
       "insert into a values (2);",
       {"no such table: nowhere"},
       1,
       "1"},
      {"select x from a where", {"incomplete input"}, 0, "1"},
  };
  // SCOPED_TRACE labels any failure with the case's SQL.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    Run(c.sql);
    ExpectErrors(*form, c.errors, c.affected);
    // "1" shows the insert before the failure was kept and the one after it never ran.
    if (c.rowsOfA) EXPECT_EQ(Scalar("select count(*) from a"), c.rowsOfA);
  }

  // The next good run is black again.
  Run("select * from a");
  EXPECT_FALSE(form->InfoIsRed());
  EXPECT_TRUE(form->pnlGrid->isVisible());
}

TEST_F(SqlWindow, TypingOverASelectAllRunsWhatTheEditorShows) {
  // Fills the editor first, so Ctrl+A has existing text to replace.
  Run("select * from customers");
  // Ids 1 to 3 match, so 3 rows are affected.
  TypeOverAndRun("update orders set quantity = 4242 where id <= 3");
  EXPECT_EQ(form->SqlText(), "update orders set quantity = 4242 where id <= 3");
  EXPECT_FALSE(form->InfoIsRed()) << form->InfoText().toStdString();
  ExpectAffected(form->InfoText(), "", 3);
  EXPECT_EQ(Scalar("select count(*) from orders where quantity = 4242"), "3");

  // An erased editor, or a selection of blanks, runs nothing and says so.
  const QString nothing = "Nothing to run: the editor holds no statement.";
  TypeOverAndRun("");
  EXPECT_EQ(form->InfoText(), nothing);
  EXPECT_TRUE(form->pnlInfo->isVisible());
  form->SetSqlText("select 1;\n   \nselect 2");
  form->edtSql->setSelection(1, 0, 1, 3);
  form->actRunSql->trigger();
  EXPECT_EQ(form->InfoText(), nothing);

  // A window without a connection says so in red instead of failing.
  TSqlForm alone;
  alone.SetSqlText("select 1");
  alone.RunSql();
  ExpectErrors(alone, {"Connection is not defined"});
}

TEST_F(SqlWindow, DefinedValuesAndPlaceholderQuestions) {
  // &&tbl takes its value from the DEFINE line and is not asked for; &maxid is asked through the
  // input dialog, and the queued answer "3" returns ids 1 to 3.
  const QString text =
      "-- DEFINE tbl=orders\nselect id from &&tbl where id <= &maxid and &&tbl.id > 0 order by id";
  dialogs->InputAnswers = {"3"};
  Run(text);
  EXPECT_EQ(dialogs->InputCaptions, QStringList({"Set Value"}));
  EXPECT_EQ(dialogs->InputPrompts, QStringList({"Enter value for \"maxid\""}));
  ASSERT_TRUE(form->pnlGrid->isVisible()) << form->InfoText().toStdString();
  ASSERT_EQ(form->ResultModel().rowCount(), 3);
  EXPECT_EQ(form->ResultModel().ValueText(2, 0), "3");
  // The editor keeps the text with its placeholders; only the run sees the values.
  EXPECT_EQ(form->SqlText(), text);

  // A cancelled question leaves the placeholder empty: the statement fails.
  Run(text);
  // With no answer left in the queue the second question goes unanswered, so its prompt is
  // recorded once more and the statement fails in red.
  EXPECT_EQ(dialogs->InputPrompts.size(), 2);
  EXPECT_TRUE(form->pnlInfo->isVisible());
  EXPECT_TRUE(form->InfoIsRed());

  // Only the selection runs.
  form->SetSqlText("select 1 as a;\nselect 2 as b");
  form->edtSql->setSelection(1, 0, 1, 13);
  form->RunSql();
  ASSERT_TRUE(form->pnlGrid->isVisible());
  EXPECT_EQ(form->ResultModel().FieldName(0), "b");
}

TEST_F(SqlWindow, EditedCellsAreWrittenToTheTable) {
  // Names with blanks and a text holding an apostrophe below test quoting in the written update.
  Run("create table \"order notes\"(\"note id\" integer primary key, \"the text\" text, "
      "amount decimal(10,2), body clob);"
      "insert into \"order notes\" values (1, 'a', 1.5, 'x'), (2, 'b', null, 'y'), "
      "(3, 'c', 3, 'z');");
  Run("select * from \"order notes\"");
  TSqlResultModel& model = form->ResultModel();
  ASSERT_TRUE(model.IsEditable());
  ASSERT_EQ(model.rowCount(), 3);
  // One cell through the grid's editor, one through the model.
  form->SqlGrid->setCurrentIndex(model.index(0, 1));
  // Opens the grid's editor on row 0, column 1; Ctrl+A and the typed text replace its value, and
  // PostEdits writes it.
  form->SqlGrid->edit(model.index(0, 1));
  QWidget* editor = form->SqlGrid->indexWidget(model.index(0, 1));
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "it's changed");
  // A second change through the model, the decimal given as text.
  EXPECT_TRUE(model.setData(model.index(1, 2), "7.25"));
  form->PostEdits();
  // No updates stay pending once both are written.
  EXPECT_FALSE(model.HasPendingUpdates());
  EXPECT_EQ(Scalar("select \"the text\" from \"order notes\" where \"note id\" = 1"),
            "it's changed");
  EXPECT_EQ(Scalar("select amount from \"order notes\" where \"note id\" = 2"), "7.25");
  // Row 3 was not edited: "c" joined with amount 3 gives "c3".
  EXPECT_EQ(Scalar("select \"the text\" || amount from \"order notes\" where \"note id\" = 3"),
            "c3");
  EXPECT_EQ(form->InfoText(), "");

  // A row changed behind the window's back: the update is abandoned quietly,
  // its message in red behind the grid.
  Scalar("select 1");
  TDBQuery remove(&factory->GetConnection());
  remove.SetSql("delete from \"order notes\" where \"note id\" = 3");
  remove.Execute();
  // Row 3 was deleted on the side, so the update finds 0 records: it stays pending, the grid
  // stays, and the red message sits behind it with no error report.
  EXPECT_TRUE(model.setData(model.index(2, 1), "gone"));
  form->PostEdits();
  EXPECT_TRUE(model.HasPendingUpdates());
  EXPECT_TRUE(form->pnlGrid->isVisible());
  EXPECT_TRUE(form->InfoIsRed());
  EXPECT_EQ(form->InfoText(), "Update failed. Found 0 records\n");
  EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SqlWindow, CopyModesPutTheDesignedTextOnTheClipboard) {
  Run("create table pets(id integer, name text); insert into pets values (1, 'rex'), (2, 'tom');");
  Run("select * from pets");
  TPanDBGrid* grid = form->SqlGrid;
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Seeds the clipboard with "untouched", so a copy that does nothing is visible.
  auto copy = [&] {
    clipboard->setText("untouched");
    form->actCopyGrid->trigger();
    return clipboard->text();
  };
  // Nothing is chosen yet, so Copy leaves the clipboard alone.
  EXPECT_EQ(copy(), "untouched");

  // A click in the middle of column 1's title marks that column; its copy is the title and each
  // value, every line ending in CR LF.
  QHeaderView* titles = grid->horizontalHeader();
  QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                    QPoint(titles->sectionViewportPosition(1) + titles->sectionSize(1) / 2,
                           titles->height() / 2));
  EXPECT_EQ(grid->Selection().Mode(), TDBGridSelectOptions::smColumn);
  EXPECT_TRUE(grid->IsColumnMarked(1));
  EXPECT_FALSE(grid->IsColumnMarked(0));
  EXPECT_EQ(copy(), "name\r\nrex\r\ntom\r\n");

  QHeaderView* rows = grid->verticalHeader();
  // A click on the second row's header chooses that row; Row() reports 2 for it, and the copy is
  // its cells joined by tabs with no titles and no line end.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                    QPoint(5, rows->sectionViewportPosition(1) + rows->sectionSize(1) / 2));
  EXPECT_EQ(grid->Selection().Mode(), TDBGridSelectOptions::smRow);
  EXPECT_EQ(grid->Selection().Row(), 2);
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_FALSE(grid->IsColumnMarked(1));
  EXPECT_EQ(copy(), "2\ttom");

  const QRect cell = grid->visualRect(form->ResultModel().index(0, 1));
  // A cell click copies just that value.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(grid->Selection().Mode(), TDBGridSelectOptions::smCell);
  EXPECT_EQ(copy(), "rex");

  // The grid's corner button, as the first QAbstractButton child; clicking it chooses all, and the
  // copy has the titles and each row.
  auto* corner = grid->findChild<QAbstractButton*>();
  ASSERT_NE(corner, nullptr);
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_EQ(grid->Selection().Mode(), TDBGridSelectOptions::smAll);
  EXPECT_TRUE(grid->IsColumnMarked(0) && grid->IsColumnMarked(1));
  EXPECT_EQ(copy(), "id\tname\r\n1\trex\r\n2\ttom\r\n");

  // The grid's font comes from the font dialog.
  ModalScript fontScript;
  // Answers the font dialog with a chosen font, which the grid must take.
  fontScript.Then([](QWidget* modal) {
    auto* dialog = qobject_cast<QFontDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentFont(QFont("DejaVu Sans Mono", 14));
    dialog->accept();
  });
  form->actGridFont->trigger();
  ASSERT_TRUE(fontScript.Finish());
  EXPECT_EQ(grid->font().family(), "DejaVu Sans Mono");
  EXPECT_EQ(grid->font().pointSize(), 14);

  // The selection mode stays across runs; paste goes into the current cell.
  Run("select * from pets");
  EXPECT_EQ(grid->Selection().Mode(), TDBGridSelectOptions::smAll);
  grid->setCurrentIndex(form->ResultModel().index(1, 1));
  clipboard->setText("max");
  form->actPasteGrid->trigger();
  EXPECT_EQ(form->ResultModel().ValueText(1, 1), "max");
  form->PostEdits();
  EXPECT_EQ(Scalar("select name from pets where id = 2"), "max");
}

// Blocks of cells go to the clipboard as a spreadsheet takes them: rows of
// tab-separated cells ending in CR LF, the titles first when whole columns are
// chosen, cells with tabs or line ends quoted; Ctrl+A selects all.
TEST_F(SqlWindow, BlocksOfCellsCopyAsSpreadsheetCells) {
  // char(9) and char(10) put a tab and a line end into notes, next to plain double quotes, to
  // exercise the quoting.
  Run("create table pets(id integer, name text, note text);"
      "insert into pets values (1, 'rex', 'a' || char(9) || '\"b\"'), (2, 'tom', 'say \"hi\"'),"
      "(3, 'max', 'x' || char(10) || 'y');");
  Run("select * from pets");
  TPanDBGrid* grid = form->SqlGrid;
  const TSqlResultModel& model = form->ResultModel();
  auto cell = [&](int row, int column) {
    return grid->visualRect(model.index(row, column)).center();
  };
  // Copies with Ctrl+C sent to the grid, after seeding the clipboard.
  auto copy = [&] {
    QGuiApplication::clipboard()->setText("untouched");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
  };
  grid->setFocus();
  // Copy before any choice copies nothing, as the menu's Copy.
  EXPECT_EQ(copy(), "untouched");

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(0, 0));
  EXPECT_EQ(copy(), "1");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(1, 1));
  // Shift-click extends from (0,0) to (1,1): a two-by-two block.
  EXPECT_EQ(copy(), "1\trex\r\n2\ttom\r\n");
  // Cells apart: the block between them, the cells not chosen empty.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(0, 2));
  // Cells (0,2), (1,2) and (2,1) span rows 0 to 2 and columns 1 to 2; unchosen cells are empty,
  // the note with a tab is quoted with its quotes doubled, and 'say "hi"' has no tab or line end
  // so it stays unquoted.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(1, 2));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(2, 1));
  EXPECT_EQ(copy(), "\t\"a\t\"\"b\"\"\"\r\n\tsay \"hi\"\r\nmax\t\r\n");
  // Adding (2,2) brings in the note with a line end, which is quoted as well.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(2, 2));
  EXPECT_EQ(copy(), "\t\"a\t\"\"b\"\"\"\r\n\tsay \"hi\"\r\nmax\t\"x\ny\"\r\n");

  // Whole columns chosen by their titles: the titles come first.
  QHeaderView* titles = grid->horizontalHeader();
  auto title = [&](int column) {
    return QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                  titles->height() / 2);
  };
  // Shift-click on the second title takes columns 0 and 1 whole, so the titles come first.
  QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, title(0));
  QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::ShiftModifier, title(1));
  EXPECT_EQ(copy(), "id\tname\r\n1\trex\r\n2\ttom\r\n3\tmax\r\n");
  // The menu's Copy takes the same block.
  QGuiApplication::clipboard()->clear();
  form->actCopyGrid->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "id\tname\r\n1\trex\r\n2\ttom\r\n3\tmax\r\n");

  // Ctrl+A chooses everything: the titles and every record.
  Run("select id, name from pets");
  grid->setFocus();
  // Ctrl+A chooses 3 rows by 2 columns, 6 indexes.
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(grid->Selection().Mode(), TDBGridSelectOptions::smAll);
  EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 6);
  EXPECT_EQ(copy(), "id\tname\r\n1\trex\r\n2\ttom\r\n3\tmax\r\n");
}

TEST_F(SqlWindow, LongCellValuesOpenTheTextWindow) {
  // A varbinary, a blob and a multi-line clob in one row; each case below clicks one of them.
  Run("create table bin(b varbinary(2), big blob, note clob);"
      "insert into bin values (x'0AFF', x'0102', 'a long' || char(10) || 'text');");
  Run("select * from bin");
  TSqlResultModel& model = form->ResultModel();
  ASSERT_EQ(model.rowCount(), 1);
  struct Case {
    int Column;
    QString Shown;  // null: nothing opens
  };
  // Clicks on columns 0 and 2 open the modal "Text" window with the hex or the text; column 1 must
  // open nothing.
  for (const Case& test : {Case{0, "0AFF"}, Case{2, "a long\ntext"}, Case{1, QString()}}) {
    SCOPED_TRACE(test.Column);
    ModalScript script;
    QString shown;
    bool opened = false;
    script.Then([&](QWidget* modal) {
      auto* viewer = qobject_cast<TTextViewerForm*>(modal);
      ASSERT_NE(viewer, nullptr);
      opened = true;
      EXPECT_EQ(viewer->windowTitle(), "Text");
      shown = viewer->memLog->toPlainText();
      viewer->close();
    });
    const QRect cell = form->SqlGrid->visualRect(model.index(0, test.Column));
    QTest::mouseClick(form->SqlGrid->viewport(), Qt::LeftButton, {}, cell.center());
    if (test.Shown.isNull()) {
      // Waits 60 ms and checks that no viewer came up; that case never calls Finish.
      QTest::qWait(60);
      EXPECT_FALSE(opened);
    } else {
      ASSERT_TRUE(script.Finish());
      EXPECT_EQ(shown, test.Shown);
    }
  }
}

TEST_F(SqlWindow, IndicatorColumnWidensWithTheRecordNumbers) {
  // The window's grid and a standalone grid share the 8-point font, so both give the same widths.
  form->SqlGrid->setFont(QFont("DejaVu Sans", 8));
  TPanDBGrid grid;
  grid.setFont(QFont("DejaVu Sans", 8));
  // The width steps with the number of digits: 1 to 99 give 30, 100 to 999 give 35, 1000 gives 43;
  // drawing record 5 afterwards keeps 43, so the width does not shrink.
  for (auto [recNo, width] :
       {std::pair{1, 30}, {99, 30}, {100, 35}, {999, 35}, {1000, 43}, {5, 43}}) {
    grid.NoteRecordDrawn(recNo);
    EXPECT_EQ(grid.IndicatorWidth(), width) << recNo;
  }
  // Drawing the rows does the same.
  Run("select * from orders");
  EXPECT_EQ(form->SqlGrid->IndicatorWidth(), 30);
  // FetchAll loads all 3000 rows so row 1500 exists; scrolling there and grabbing paints
  // four-digit records, which widens the indicator and the row header to 43.
  form->ResultModel().FetchAll();
  QTest::qWait(1);
  form->SqlGrid->scrollTo(form->ResultModel().index(1500, 0));
  form->SqlGrid->grab();
  QTest::qWait(1);
  EXPECT_EQ(form->SqlGrid->IndicatorWidth(), 43);
  EXPECT_EQ(form->SqlGrid->verticalHeader()->width(), 43);
}

TEST_F(SqlWindow, SqlFilesKeepTheirByteOrderMarkAndAreListed) {
  // Nothing to save in an empty editor.
  form->SetSqlText("");
  dialogs->FilesToSave = {folder.file("never.sql")};
  // In an empty editor Save neither consumes the queued file name nor shows a message.
  form->tbSaveClick();
  EXPECT_EQ(dialogs->FilesToSave.size(), 1);
  dialogs->FilesToSave.clear();
  EXPECT_TRUE(dialogs->Messages.isEmpty());

  const QString text = QString::fromUtf8("select 'café' as \"naïve\"");
  struct Case {
    const char* Name;
    QByteArray Bytes;
  };
  // The UTF-16 case is built by hand: the two-byte mark, then each character's low byte before its
  // high byte, one code unit per character.
  QByteArray utf16 = QByteArray("\xFF\xFE", 2);
  for (QChar c : text) {
    utf16.append(char(c.unicode() & 0xFF));
    utf16.append(char(c.unicode() >> 8));
  }
  const Case cases[] = {{"plain", text.toUtf8()},
                        {"utf8-bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
                        {"utf16", utf16}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    const QString source = folder.file(QString(test.Name) + ".sql");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test.Bytes);
    file.close();
    // A new window for each case, so no text or file state carries over.
    NewForm();
    dialogs->FilesToOpen = {source};
    form->tbLoadClick();
    EXPECT_EQ(form->SqlText(), text);
    const QString target = folder.file(QString(test.Name) + "-saved.sql");
    dialogs->FilesToSave = {target};
    dialogs->Messages.clear();
    form->tbSaveClick();
    EXPECT_EQ(dialogs->Messages, QStringList({"Sql File \"" + target + "\" Saved"}));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved bytes equal the source's, so the encoding and any byte order mark are written back
    // as read.
    EXPECT_EQ(saved.readAll(), test.Bytes);
    // The list is newest first: the file just saved, then the one opened.
    EXPECT_EQ(TSqlMruList().Files().mid(0, 2), QStringList({target, source}));
  }
  // Three cases of two files each leave 6 entries.
  EXPECT_EQ(TSqlMruList().Files().size(), 6);
}

TEST_F(SqlWindow, AMillionRowTableIsFetchedOnDemand) {
  // A recursive query generates 1,000,000 numbered rows in one insert.
  Run("create table big(n integer, label text);"
      "insert into big with recursive c(x) as (select 1 union all select x + 1 from c "
      "where x < 1000000) select x, 'row ' || x from c;");
  ExpectAffected(form->InfoText(), "", 1000000);

  Run("select * from big");
  // The full count is known even though rows are fetched lazily.
  EXPECT_TRUE(form->StatusText().startsWith("1000000 record(s)  "));
  QTest::qWait(20);
  TSqlResultModel& model = form->ResultModel();
  const int shown = model.rowCount();
  EXPECT_GE(shown, 50);
  EXPECT_LE(shown, 200);
  EXPECT_TRUE(model.canFetchMore());
  // Scrolling to the end of what is there fetches the next rows, no more.
  QScrollBar* bar = form->SqlGrid->verticalScrollBar();
  // Scrolling to the bottom fetches more, but at most two batches of FetchRows.
  bar->setValue(bar->maximum());
  QTest::qWait(20);
  EXPECT_GT(model.rowCount(), shown);
  EXPECT_LE(model.rowCount(), shown + 2 * model.FetchRows());
  // The last loaded row's label matches its position, e.g. the 150th row reads "row 150".
  EXPECT_EQ(model.ValueText(model.rowCount() - 1, 1), "row " + QString::number(model.rowCount()));

  // The data viewer, 50 rows at a time.
  TViewDataForm viewer;
  viewer.SetDBObjectFactory(factory.get());
  viewer.OpenSql("select * from big");
  EXPECT_EQ(viewer.txtCount->text(), "1000000 Records");
  EXPECT_EQ(viewer.ResultModel().rowCount(), 50);
  viewer.ResultModel().fetchMore();
  EXPECT_EQ(viewer.ResultModel().rowCount(), 100);
}

TEST_F(SqlWindow, ViewDataShowsRowsModalAndWithoutACountWhenCountingFails) {
  struct Case {
    QString Sql;
    QString Count;
    int Rows;
    QString FirstTitles;
  };
  for (const Case& test :
       {Case{"select * from customers where id <= 7", "7 Records", 7, "id\tname\t"},
        Case{"pragma table_info(orders)", "", 8, "cid\tname\t"}}) {
    SCOPED_TRACE(test.Sql.toStdString());
    ModalScript script;
    QString count;
    int rows = -1;
    QStringList copied;
    script.Then([&](QWidget* modal) {
      auto* viewer = qobject_cast<TViewDataForm*>(modal);
      ASSERT_NE(viewer, nullptr);
      EXPECT_EQ(viewer->windowTitle(), "View Data");
      count = viewer->txtCount->text();
      rows = viewer->ResultModel().rowCount();
      // Ctrl+A and Ctrl+C: the titles and every row, as spreadsheet cells.
      viewer->grdData->setFocus();
      QTest::keyClick(viewer->grdData, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(viewer->grdData, Qt::Key_C, Qt::ControlModifier);
      copied = QGuiApplication::clipboard()->text().split("\r\n");
      Click(viewer->btnClose);
    });
    TViewDataForm viewer;
    viewer.SetDBObjectFactory(factory.get());
    // ShowSql shows the viewer modally; the script runs inside it, and ShowSql returns true once
    // it closes.
    EXPECT_TRUE(viewer.ShowSql(test.Sql));
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(count, test.Count);
    EXPECT_EQ(rows, test.Rows);
    // Splitting on CR LF gives the title line, one line per row, and an empty last piece, e.g. 7
    // rows make 9 pieces.
    ASSERT_EQ(copied.size(), test.Rows + 2);  // the titles, the rows, the last line end
    EXPECT_TRUE(copied.first().startsWith(test.FirstTitles)) << copied.first().toStdString();
    EXPECT_EQ(copied.last(), "");
    // Closing the viewer leaves its query inactive.
    EXPECT_FALSE(viewer.Query().IsActive());
  }
  // A table by its schema and name.
  ModalScript script;
  int rows = -1;
  script.Then([&](QWidget* modal) {
    auto* viewer = qobject_cast<TViewDataForm*>(modal);
    ASSERT_NE(viewer, nullptr);
    rows = viewer->ResultModel().rowCount();
    Click(viewer->btnClose);
  });
  // An empty schema with the table name; only the first 50 rows are loaded when the dialog
  // appears.
  TViewDataForm::ShowTableData(*factory, "", "products");
  ASSERT_TRUE(script.Finish());
  EXPECT_EQ(rows, 50);
}

// The main window's commands that open the SQL window and the information dialog.
class SqlCommands : public InteractiveRun {};

TEST_F(SqlCommands, MainWindowOpensSqlWindowsFilesAndDatabaseInformation) {
  ModalScript logon;
  SqliteLogonStep(logon, SampleDatabase());
  TMainForm main;
  main.show();
  ASSERT_TRUE(logon.Finish());
  TMDIPager& pager = main.FormManager().Pager();

  // The query action opens one tab captioned " Query", maximized.
  main.Action("actQuery")->trigger();
  ASSERT_EQ(pager.TabCount(), 1);
  auto* query = qobject_cast<TSqlForm*>(pager.ChildOfTab(0));
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(pager.TabCaption(0), " Query");
  EXPECT_TRUE(query->isMaximized() || query->parentWidget()->isMaximized());

  const QString file = folder.file("top.sql");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("select * from products");
  out.close();
  dialogs->FilesToOpen = {file};
  // The queued file name answers the open dialog; the file becomes a second tab named after it,
  // with its text not yet run.
  main.Action("actOpenSql")->trigger();
  ASSERT_EQ(pager.TabCount(), 2);
  EXPECT_EQ(pager.TabCaption(1), " top.sql");
  auto* fromFile = qobject_cast<TSqlForm*>(pager.ChildOfTab(1));
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->SqlText(), "select * from products");
  EXPECT_TRUE(fromFile->pnlInfo->isVisible());
  // Opening a file from the main window does not list it.
  EXPECT_TRUE(TSqlMruList().Files().isEmpty());

  ModalScript info;
  QString shown;
  info.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<TDBInfoDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Database Information");
    EXPECT_EQ(dialog->pgcInfo->tabText(0), " &Info");
    shown = dialog->memInfo->toPlainText();
    QGuiApplication::clipboard()->clear();
    // Copy puts exactly the memo text on the clipboard.
    dialog->btnCopy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    Click(dialog->btnClose);
  });
  main.Action("actDatabaseInformation")->trigger();
  ASSERT_TRUE(info.Finish());
  // Expects the source section, the kind Sqlite and a three-part version starting with 3.
  EXPECT_TRUE(QRegularExpression("^\\[Source DB\\]\nDB Type: Sqlite\nVersion: 3\\.\\d+\\.\\d+\n$")
                  .match(shown)
                  .hasMatch())
      << shown.toStdString();

  // Logging off closes every SQL tab.
  main.Logoff();
  EXPECT_EQ(pager.TabCount(), 0);
  // Without a connection the dialog shows nothing.
  TDBInfoDlg dialog;
  // Without a connection FillInfo leaves the memo empty.
  dialog.FillInfo();
  EXPECT_EQ(dialog.memInfo->toPlainText(), "");
}

// The same window on the SQL Server stand-in.
class SqlWindowOnSqlServer : public SqlWindowBase {
 protected:
  void SetUp() override {
    // The server's constructor throws if it cannot start, and the test is skipped; started stays
    // false, so TearDown does nothing.
    try {
      server = std::make_unique<testsupport::TdsTestServer>(
          testsupport::TdsTestServer::FixturePath("shop.json"));
    } catch (const std::exception& error) {
      GTEST_SKIP() << "TDS test server: " << error.what();
    }
    SqlWindowBase::SetUp();
    started = true;
    factory = std::make_unique<TDBObjectFactory>("MsSql");
    // SQL Server logon parameters: address, port, database, server authentication and the test
    // server's credentials.
    ASSERT_TRUE(factory->GetLogon().LogonFromParams(
        {"mssql_server=127.0.0.1", "mssql_port=" + QString::number(server->port()),
         "mssql_database=" + server->database(), "mssql_auth=server",
         "mssql_username=" + server->user(), "mssql_password=" + server->password()}));
    NewForm();
  }
  // The window and factory go before the server, so they close their connection while it still
  // answers.
  void TearDown() override {
    if (!started) return;
    SqlWindowBase::TearDown();
    server.reset();
  }
  std::unique_ptr<testsupport::TdsTestServer> server;
  bool started = false;
};

TEST_F(SqlWindowOnSqlServer, TypingOverASelectAllAndAServerThatWentAway) {
  // Leaves a query result open before the typed update runs.
  Run("select * from Orders");
  TypeOverAndRun("update Numbers set Label = 'typed' where N <= 4");
  EXPECT_FALSE(form->InfoIsRed()) << form->InfoText().toStdString();
  ExpectAffected(form->InfoText(), "", 4);
  EXPECT_EQ(Scalar("select count(*) from Numbers where Label = 'typed'"), "4");

  // The server is gone: the script's failure and the failed reconnection are
  // shown in red; no error report, and the window stays.
  server.reset();
  // With the server gone, the run shows both the failed statement and the failed reconnection in
  // red.
  TypeOverAndRun("update Numbers set Label = 'gone'");
  ExpectErrors(*form, {"Unable to execute statement", "Unable to connect"});
  // A query now fails too: red text in the message panel instead of a grid.
  TypeOverAndRun("select * from Orders");
  EXPECT_TRUE(form->InfoIsRed());
  EXPECT_TRUE(form->pnlInfo->isVisible());
}

TEST_F(SqlWindowOnSqlServer, QueriesScriptsEditsAndFailures) {
  Run("select * from Numbers");
  ASSERT_TRUE(form->pnlGrid->isVisible()) << form->InfoText().toStdString();
  EXPECT_TRUE(form->StatusText().startsWith("5000 record(s)  "))
      << form->StatusText().toStdString();
  // Fewer than the 5000 rows are loaded at once.
  EXPECT_LT(form->ResultModel().rowCount(), 5000);

  // The result still streams; a script after it runs all the same.
  Run("update Numbers set Label = 'many' where N <= 2500");
  EXPECT_FALSE(form->InfoIsRed()) << form->InfoText().toStdString();
  // The earlier result may still be streaming; the update runs anyway and affects rows 1 to 2500.
  ExpectAffected(form->InfoText(), "", 2500);

  Run("select * from NoSuchTable");
  ExpectErrors(*form, {"Invalid object name"});

  // Edits of a table with blanks in its names: quoted names, bound values.
  Run("select * from [sales].[Order Lines]");
  TSqlResultModel& model = form->ResultModel();
  ASSERT_TRUE(model.IsEditable());
  ASSERT_EQ(model.FieldName(2), "Quantity");
  const QString id = model.ValueText(0, 0);
  // ClearLog empties the server's statement log, so it holds only the updates written by
  // PostEdits.
  server->ClearLog();
  EXPECT_TRUE(model.setData(model.index(0, 2), "42"));
  EXPECT_TRUE(model.setData(model.index(1, 2), "7"));
  form->PostEdits();
  EXPECT_FALSE(model.HasPendingUpdates()) << form->InfoText().toStdString();
  const QString updates = server->Statements().join("\n");
  EXPECT_TRUE(updates.contains("update [sales].[Order Lines] set [Quantity]="))
      << updates.toStdString();
  // The updates contain no '42' literal, so values go as parameters while the names are quoted in
  // brackets.
  EXPECT_FALSE(updates.contains("'42'")) << updates.toStdString();
  // The id read before the edit picks out the same row.
  EXPECT_EQ(Scalar("select Quantity from sales.[Order Lines] where [Line Id] = " + id), "42");
}

// FreeTDS reads one result at a time per connection: a window whose result
// still streams must not block the others.
TEST_F(SqlWindowOnSqlServer, TwoWindowsWithOpenResults) {
  Run("select * from Numbers");
  // The first window keeps an open result with rows left to fetch.
  ASSERT_TRUE(form->ResultModel().canFetchMore());
  TSqlForm second;
  second.SetDBObjectFactory(factory.get());
  second.show();
  second.SetSqlText("select * from Orders");
  second.RunSql();
  EXPECT_TRUE(second.pnlGrid->isVisible()) << second.InfoText().toStdString();
  // Scalar on the shared connection also works while both results are open.
  EXPECT_EQ(Scalar("select count(*) from Orders"), "3");
  form->ResultModel().fetchMore();
  // The first window can still fetch its remaining rows afterwards.
  EXPECT_GE(form->ResultModel().rowCount(), 100);
}

// The same typing on PostgreSQL.
class SqlWindowOnPostgres : public SqlWindowBase {
 protected:
  // One server per suite: the "shop" database with orders ids 1 to 20, each quantity equal to its
  // id.
  static void SetUpTestSuite() {
    pg = std::make_unique<pgtest::TPgTestServer>();
    startError = pg->Start();
    if (!startError.isEmpty()) return;
    pg->Exec("create database shop");
    pg->Exec(
        "create table orders (id int primary key, quantity int); "
        "insert into orders select n, n from generate_series(1, 20) n",
        "shop");
  }
  static void TearDownTestSuite() { pg.reset(); }
  void SetUp() override {
    if (!startError.isEmpty())
      GTEST_SKIP() << "PostgreSQL test server: " << startError.toStdString();
    SqlWindowBase::SetUp();
    started = true;
    factory = std::make_unique<TDBObjectFactory>("Postgres");
    // PostgreSQL logon parameters, with SSL turned off for the local test server.
    ASSERT_TRUE(factory->GetLogon().LogonFromParams(
        {"pg_server=127.0.0.1", "pg_port=" + QString::number(pg->Port()), "pg_database=shop",
         "pg_username=" + pgtest::kAdmin, "pg_password=" + pgtest::kAdminPassword,
         "pg_sslmode=disable"}));
    NewForm();
  }
  // Runs the base TearDown only if SetUp got past the skip.
  void TearDown() override {
    if (started) SqlWindowBase::TearDown();
  }
  bool started = false;
  static inline std::unique_ptr<pgtest::TPgTestServer> pg;
  static inline QString startError;
};

TEST_F(SqlWindowOnPostgres, TypingOverASelectAllAndFailuresInRed) {
  Run("select * from orders");
  ASSERT_TRUE(form->pnlGrid->isVisible()) << form->InfoText().toStdString();
  // Ids 16 to 20 match, so 5 rows are affected.
  TypeOverAndRun("update orders set quantity = 0 where id > 15");
  EXPECT_FALSE(form->InfoIsRed()) << form->InfoText().toStdString();
  ExpectAffected(form->InfoText(), "", 5);
  EXPECT_EQ(Scalar("select count(*) from orders where quantity = 0"), "5");

  TypeOverAndRun("select nosuch from orders");
  // The message names the missing column.
  ExpectErrors(*form, {"nosuch"});
  TypeOverAndRun("update orders set quantity = quantity / 0");
  ExpectErrors(*form, {"division by zero"});
  // The failed division changed nothing: still 5 rows with quantity 0.
  EXPECT_EQ(Scalar("select count(*) from orders where quantity = 0"), "5");
  TypeOverAndRun("select count(*) from orders");
  EXPECT_FALSE(form->InfoIsRed());
  ASSERT_TRUE(form->pnlGrid->isVisible());
  // All 20 rows are still there.
  EXPECT_EQ(form->ResultModel().ValueText(0, 0), "20");
}

}  // namespace
}  // namespace uitest
