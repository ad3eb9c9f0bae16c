/*
 * Lays out the Open Source page. It puts the schema label, the combo from AddSchemaRow and the
 * Show Views box in one grid row, then the two-column include grid taking the spare height, then
 * the select buttons. The object names match those looked up by the schema and items packages.
 */
#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/pages/include_grid.h"
#include "ui/pages/page_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TSelectSourceDBSchemaDlg::TSelectSourceDBSchemaDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName(QStringLiteral("SelectSourceDBSchemaDlg"));
  QVBoxLayout* work = WorkLayout();
  QGridLayout* grid = AddRowGrid(work);
  const TSchemaRow schema = AddSchemaRow(this, grid);
  lblSourceSchema = schema.Label;
  cbbSourceSchema = schema.Schema;
  cbbSourceSchema->setMaxVisibleItems(20);
  chkShowViews = new QCheckBox(QStringLiteral("Show &Views"), this);
  chkShowViews->setObjectName(QStringLiteral("chkShowViews"));
  grid->addWidget(chkShowViews, 0, 2);

  work->addSpacing(4);
  // The grid starts with no rows. Column 0 is the Include box and column 1 the table name, the
  // indexes the items view uses.
  grdTableList = new QTableWidget(0, 2, this);
  grdTableList->setObjectName(QStringLiteral("grdTableList"));
  grdTableList->setHorizontalHeaderLabels({QStringLiteral("Include"), QStringLiteral("Table")});
  SetCompactRows(grdTableList);
  grdTableList->setColumnWidth(0, 60);
  grdTableList->setColumnWidth(1, 240);
  // The names take the width the window gives.
  grdTableList->horizontalHeader()->setStretchLastSection(true);
  // One whole row is selected at a time, cells are never edited in place, and Tab leaves the grid
  // instead of moving between cells.
  grdTableList->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTableList->setSelectionMode(QAbstractItemView::SingleSelection);
  grdTableList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdTableList->setTabKeyNavigation(false);
  work->addWidget(grdTableList, 1);

  const TSelectButtons select = AddSelectButtons(this, work);
  btnSelectAll = select.SelectAll;
  btnSelectNone = select.SelectNone;
}
