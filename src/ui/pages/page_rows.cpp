/*
 * Free functions that build the control rows shared by the source and target pages. Each function
 * creates its controls as children of the given page, adds them to the layout the caller passes
 * in, and returns the pointers for the page to keep. AddSampleGrid and AddColumnMap both call
 * SetCompactRows, so their grids get the same hidden row header and font-based row height.
 */
#include "ui/pages/page_rows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/framework/file_name_edit.h"
#include "ui/framework/grid_copy.h"
#include "ui/pages/include_grid.h"

QGridLayout* AddRowGrid(QVBoxLayout* work) {
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  // Column 1 takes all the spare width, so the labels in column 0 keep their natural width.
  grid->setColumnStretch(1, 1);
  work->addLayout(grid);
  return grid;
}

TSchemaRow AddSchemaRow(QWidget* page, QGridLayout* grid) {
  auto* label = new QLabel(QStringLiteral("&Schema"), page);
  label->setObjectName(QStringLiteral("lblSourceSchema"));
  auto* schema = new QComboBox(page);
  schema->setObjectName(QStringLiteral("cbbSourceSchema"));
  // The buddy makes the label's &S mnemonic move focus to the combo.
  label->setBuddy(schema);
  grid->addWidget(label, 0, 0);
  grid->addWidget(schema, 0, 1);
  return {label, schema};
}

QTableWidget* AddSampleGrid(QWidget* page, QVBoxLayout* work, int stretch) {
  auto* sampleLabel = new QLabel(QStringLiteral("Showing the first 10 records"), page);
  sampleLabel->setObjectName(QStringLiteral("lblMaxShow"));
  work->addWidget(sampleLabel);
  auto* data = new QTableWidget(page);
  data->setObjectName(QStringLiteral("grdData"));
  data->horizontalHeader()->hide();
  data->setEditTriggers(QAbstractItemView::NoEditTriggers);
  data->setTabKeyNavigation(false);
  // The sample grid is read-only and has no column header; InstallGridCopy is attached before the
  // grid is added to the page.
  InstallGridCopy(data);
  SetCompactRows(data);
  work->addWidget(data, stretch);
  return data;
}

TFileNameEdit* AddDataFileRow(QWidget* page, QGridLayout* grid, int row, const QString& caption,
                              int span) {
  auto* label = new QLabel(caption, page);
  label->setObjectName(QStringLiteral("lblDataFile"));
  auto* edit = new TFileNameEdit(TFileNameEdit::TMode::SaveFile, page);
  edit->setObjectName(QStringLiteral("edtDataFile"));
  edit->SetDefaultExt(QStringLiteral("xlsx"));
  edit->SetFilter(QStringLiteral("Excel files (*.xls,*.xlsx)|*.xls;*.xlsx"));
  edit->SetDialogTitle(QStringLiteral("Save As"));
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  // The edit starts at column 1 and spans `span` columns, so span 3 covers columns 1 to 3 of the
  // row.
  grid->addWidget(edit, row, 1, 1, span);
  return edit;
}

TColumnMap AddColumnMap(QWidget* page, QVBoxLayout* work, int columns) {
  // The grid starts with no rows; the caller fills them.
  auto* fields = new QTableWidget(0, columns, page);
  fields->setObjectName(QStringLiteral("grdFields"));
  SetCompactRows(fields);
  fields->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the map for the next control; the arrows move between cells.
  fields->setTabKeyNavigation(false);
  work->addWidget(fields, 1);
  const TSelectButtons select = AddSelectButtons(page, work);
  return {fields, select.SelectAll, select.SelectNone};
}

void SetCompactRows(QTableWidget* grid) {
  grid->verticalHeader()->hide();
  // The row height is the font height plus 6 pixels, for example 19 pixels for a 13-pixel font.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
}
