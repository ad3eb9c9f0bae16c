/*
 * Builds the modal View Data dialog and fills it with one table's rows. ShowTable runs select * on
 * the table name as qualified by the factory's dictionary, with an empty schema argument. It
 * copies at most kMaxRows rows into read-only cells, then caps the column widths. The status label
 * tells whether rows were left unread.
 */
#include "ui/pages/table_rows_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/db_dictionary.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"

TTableRowsDlg::TTableRowsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TableRowsDlg"));
  setWindowTitle(QStringLiteral("View Data"));
  setModal(true);
  resize(720, 420);
  auto* layout = new QVBoxLayout(this);
  grdData = new QTableWidget(this);
  grdData->setObjectName(QStringLiteral("grdData"));
  grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdData->setAlternatingRowColors(true);
  // Row height is the font's line height plus 6 pixels.
  grdData->verticalHeader()->setDefaultSectionSize(grdData->fontMetrics().height() + 6);
  layout->addWidget(grdData, 1);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(lblStatus, 1);
  bottom->addWidget(buttons);
  layout->addLayout(bottom);
}

void TTableRowsDlg::ShowTable(TDBObjectFactory& factory, const QString& table) {
  setWindowTitle(QStringLiteral("View Data - ") + table);
  TDBQuery query(&factory.GetConnection());
  query.SetSql(QStringLiteral("select * from ") +
               factory.GetDictionary().GetQualifiedName(QString(), table));
  query.Execute();
  // clear() drops the previous table's cells and heading labels before the new column count and
  // names are set.
  grdData->clear();
  grdData->setColumnCount(query.FieldCount());
  grdData->setHorizontalHeaderLabels(query.FieldNames());
  grdData->setRowCount(0);
  int rows = 0;
  // Reading stops at kMaxRows even when rows remain; `rows` ends as the number of rows copied.
  for (; !query.Eof() && rows < kMaxRows; query.Next(), ++rows) {
    grdData->insertRow(rows);
    for (int column = 0; column < query.FieldCount(); ++column) {
      // A null value gives an empty cell, so null and empty text look the same.
      auto* item = new QTableWidgetItem(query.IsNull(column) ? QString() : query.FieldText(column));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grdData->setItem(rows, column, item);
    }
  }
  // Eof is checked after the loop: not at end means the row limit stopped reading. Example: a
  // 250-row table shows 100 rows and "First 100 rows"; a 40-row table shows "40 rows".
  const bool more = !query.Eof();
  grdData->resizeColumnsToContents();
  // Columns are first fitted to their contents, then any wider than 240 pixels is cut to 240.
  for (int column = 0; column < grdData->columnCount(); ++column)
    grdData->setColumnWidth(column, qMin(grdData->columnWidth(column), 240));
  lblStatus->setText(more ? QStringLiteral("First %1 rows").arg(rows)
                          : QStringLiteral("%1 rows").arg(rows));
}
