#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/pages/include_grid.h"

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
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  grid->setColumnStretch(1, 1);
  work->addLayout(grid);

  lblSourceSchema = new QLabel(QStringLiteral("Schema"), this);
  lblSourceSchema->setObjectName(QStringLiteral("lblSourceSchema"));
  cbbSourceSchema = new QComboBox(this);
  cbbSourceSchema->setObjectName(QStringLiteral("cbbSourceSchema"));
  cbbSourceSchema->setMaxVisibleItems(20);
  chkShowViews = new QCheckBox(QStringLiteral("Show Views"), this);
  chkShowViews->setObjectName(QStringLiteral("chkShowViews"));
  grid->addWidget(lblSourceSchema, 0, 0);
  grid->addWidget(cbbSourceSchema, 0, 1);
  grid->addWidget(chkShowViews, 0, 2);

  work->addSpacing(4);
  grdTableList = new QTableWidget(0, 2, this);
  grdTableList->setObjectName(QStringLiteral("grdTableList"));
  grdTableList->setHorizontalHeaderLabels({QStringLiteral("Include"), QStringLiteral("Table")});
  grdTableList->verticalHeader()->hide();
  grdTableList->verticalHeader()->setDefaultSectionSize(grdTableList->fontMetrics().height() + 6);
  grdTableList->setColumnWidth(0, 60);
  grdTableList->setColumnWidth(1, 240);
  grdTableList->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTableList->setSelectionMode(QAbstractItemView::SingleSelection);
  grdTableList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  work->addWidget(grdTableList, 1);

  const TSelectButtons select = AddSelectButtons(this, work);
  btnSelectAll = select.SelectAll;
  btnSelectNone = select.SelectNone;
}
