/*
 * Builds the table source page. A row grid holds the shared schema row in row 0 and, in row 1, the
 * table combo, the Show Views check and a Show Data button; the shared sample grid sits below. The
 * schema label and combo come from AddSchemaRow, so they keep the same object names as on the
 * other pages that use it.
 */
#include "ui/pages/open_table_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/pages/page_rows.h"

TOpenTableDlg::TOpenTableDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName(QStringLiteral("OpenTableDlg"));
  QVBoxLayout* work = WorkLayout();
  QGridLayout* grid = AddRowGrid(work);
  const TSchemaRow schema = AddSchemaRow(this, grid);
  lblSourceSchema = schema.Label;
  cbbSourceSchema = schema.Schema;

  lblSourceTable = new QLabel(QStringLiteral("&Table"), this);
  lblSourceTable->setObjectName(QStringLiteral("lblSourceTable"));
  cbbSourceTable = new QComboBox(this);
  cbbSourceTable->setObjectName(QStringLiteral("cbbSourceTable"));
  // Up to 20 table names show in the drop-down before it scrolls.
  cbbSourceTable->setMaxVisibleItems(20);
  chkShowViews = new QCheckBox(QStringLiteral("Show &Views"), this);
  chkShowViews->setObjectName(QStringLiteral("chkShowViews"));
  btnShowSourceTableData = new QPushButton(QStringLiteral("Show &Data"), this);
  btnShowSourceTableData->setObjectName(QStringLiteral("btnShowSourceTableData"));
  // The button is built and placed but starts hidden; a hidden widget takes no room in the grid
  // layout until it is shown.
  btnShowSourceTableData->hide();
  lblSourceTable->setBuddy(cbbSourceTable);
  grid->addWidget(lblSourceTable, 1, 0);
  grid->addWidget(cbbSourceTable, 1, 1);
  grid->addWidget(chkShowViews, 1, 2);
  grid->addWidget(btnShowSourceTableData, 1, 3);

  // A 6-pixel gap separates the row grid from the sample label.
  work->addSpacing(6);
  grdData = AddSampleGrid(this, work, 1);
}
