/*
 * Shows one query window: a read-only grid fed by a QStandardItemModel and a status label, plus,
 * in SQL mode, a toolbar and an editor split above the grid. Sql gives the editor text when there
 * is an editor, and otherwise the text passed to SetSql. Execute trims that text and picks a path.
 * In data mode, or when the first word returns rows, a TDBQuery on the factory's connection copies
 * every row into the model as text. Any other statement clears the grid and goes to the factory's
 * SQL executor. The status label then reports the row count, "Executed." or "Failed.".
 */
#include "ui/main/data_view_form.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "db/db_connection.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/sql_executor.h"

namespace {

// A statement that gives rows: select, with, values, pragma and the like.
bool ReturnsRows(const QString& sql) {
  const QString head = sql.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
  static const QStringList kRowWords = {QStringLiteral("select"), QStringLiteral("with"),
                                        QStringLiteral("values"), QStringLiteral("pragma"),
                                        QStringLiteral("exec"),   QStringLiteral("execute")};
  return kRowWords.contains(head.toLower());
}

}  // namespace

TDataViewForm::TDataViewForm(TDBObjectFactory& factory, TMode mode, QWidget* parent)
    : QWidget(parent), FFactory(factory), FMode(mode), FModel(new QStandardItemModel(this)) {
  setObjectName(mode == TMode::Sql ? QStringLiteral("SqlForm") : QStringLiteral("DataViewForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  grdData = new QTableView(this);
  grdData->setObjectName(QStringLiteral("grdData"));
  grdData->setModel(FModel);
  grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdData->setAlternatingRowColors(true);
  // Each row is one text line plus 6 pixels, e.g. 20 pixels for a 14-pixel font height.
  grdData->verticalHeader()->setDefaultSectionSize(grdData->fontMetrics().height() + 6);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setContentsMargins(6, 3, 6, 3);
  if (mode == TMode::Sql) {
    auto* toolBar = new QToolBar(this);
    QAction* execute = toolBar->addAction(QStringLiteral("Execute"));
    execute->setObjectName(QStringLiteral("actExecute"));
    execute->setShortcut(Qt::Key_F9);
    execute->setToolTip(QStringLiteral("Execute (F9)"));
    connect(execute, &QAction::triggered, this, [this] { Execute(); });
    layout->addWidget(toolBar);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    memSql = new QPlainTextEdit(splitter);
    memSql->setObjectName(QStringLiteral("memSql"));
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    memSql->setFont(font);
    splitter->addWidget(memSql);
    splitter->addWidget(grdData);
    // The editor gets one third of the splitter's extra height and the grid two thirds.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter);
  } else {
    layout->addWidget(grdData);
  }
  layout->addWidget(lblStatus);
}

TDataViewForm::~TDataViewForm() {
  FModel->clear();
}

void TDataViewForm::SetSql(const QString& sql) {
  FSql = sql;
  // A data window has no editor, so its text lives only in FSql.
  if (memSql) memSql->setPlainText(sql);
}

QString TDataViewForm::Sql() const {
  return memSql ? memSql->toPlainText() : FSql;
}

void TDataViewForm::Execute() {
  const QString sql = Sql().trimmed();
  // Blank text does nothing, not even a status change.
  if (sql.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // A data window always takes the query path, whatever its statement's first word.
    if (FMode == TMode::Data || ReturnsRows(sql)) {
      TDBQuery query(&FFactory.GetConnection());
      query.SetSql(sql);
      query.Execute();
      // The model is cleared only after the query has run, so a failing query leaves the previous
      // rows in the grid.
      FModel->clear();
      FModel->setColumnCount(query.FieldCount());
      FModel->setHorizontalHeaderLabels(query.FieldNames());
      for (; !query.Eof(); query.Next()) {
        QList<QStandardItem*> row;
        row.reserve(query.FieldCount());
        for (int i = 0; i < query.FieldCount(); ++i)
          row << new QStandardItem(query.IsNull(i) ? QString() : query.FieldText(i));
        FModel->appendRow(row);
      }
      grdData->resizeColumnsToContents();
      for (int i = 0; i < FModel->columnCount(); ++i)
        grdData->setColumnWidth(i, qMin(grdData->columnWidth(i), 320));
      lblStatus->setText(QStringLiteral("%1 rows").arg(FModel->rowCount()));
    } else {
      // The grid is emptied before a script runs, so it never shows rows from an earlier statement
      // next to "Executed.".
      FModel->clear();
      FFactory.GetSqlExecutor().Execute(sql);
      lblStatus->setText(QStringLiteral("Executed."));
    }
  } catch (...) {
    // The cursor is restored and the status set before the exception goes on to the caller.
    // Without the restore, the wait cursor would stay after an error.
    QApplication::restoreOverrideCursor();
    lblStatus->setText(QStringLiteral("Failed."));
    throw;
  }
  QApplication::restoreOverrideCursor();
}

int TDataViewForm::RowCount() const {
  return FModel->rowCount();
}
