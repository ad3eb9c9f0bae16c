#include "ui/pages/open_table_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/framework/grid_copy.h"

TOpenTableDlg::TOpenTableDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName(QStringLiteral("OpenTableDlg"));
  QVBoxLayout* work = WorkLayout();
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  grid->setColumnStretch(1, 1);
  work->addLayout(grid);

  lblSourceSchema = new QLabel(QStringLiteral("Schema"), this);
  lblSourceSchema->setObjectName(QStringLiteral("lblSourceSchema"));
  cbbSourceSchema = new QComboBox(this);
  cbbSourceSchema->setObjectName(QStringLiteral("cbbSourceSchema"));
  grid->addWidget(lblSourceSchema, 0, 0);
  grid->addWidget(cbbSourceSchema, 0, 1);

  lblSourceTable = new QLabel(QStringLiteral("Table"), this);
  lblSourceTable->setObjectName(QStringLiteral("lblSourceTable"));
  cbbSourceTable = new QComboBox(this);
  cbbSourceTable->setObjectName(QStringLiteral("cbbSourceTable"));
  cbbSourceTable->setMaxVisibleItems(20);
  chkShowViews = new QCheckBox(QStringLiteral("Show Views"), this);
  chkShowViews->setObjectName(QStringLiteral("chkShowViews"));
  btnShowSourceTableData = new QPushButton(QStringLiteral("Show Data"), this);
  btnShowSourceTableData->setObjectName(QStringLiteral("btnShowSourceTableData"));
  btnShowSourceTableData->hide();
  grid->addWidget(lblSourceTable, 1, 0);
  grid->addWidget(cbbSourceTable, 1, 1);
  grid->addWidget(chkShowViews, 1, 2);
  grid->addWidget(btnShowSourceTableData, 1, 3);

  work->addSpacing(6);
  auto* sampleLabel = new QLabel(QStringLiteral("Showing the first 10 records"), this);
  sampleLabel->setObjectName(QStringLiteral("lblMaxShow"));
  work->addWidget(sampleLabel);
  grdData = new QTableWidget(this);
  grdData->setObjectName(QStringLiteral("grdData"));
  grdData->horizontalHeader()->hide();
  grdData->verticalHeader()->hide();
  grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  InstallGridCopy(grdData);
  grdData->verticalHeader()->setDefaultSectionSize(grdData->fontMetrics().height() + 6);
  work->addWidget(grdData, 1);
}
