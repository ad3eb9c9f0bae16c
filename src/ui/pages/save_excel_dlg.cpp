/*
 * Builds the Target page for exports into one workbook. Every control that a package looks up gets
 * an object name, and the dialog keeps pointers to them as public fields. A grid holds the file
 * name in row 0, "Replace Existing File" in row 1, the sheet name with "New Sheet" in row 2 and
 * the shared target rows from row 3. Below the grid come the presentation box, a bold "Columns
 * Map" label and the column map.
 */
#include "ui/pages/save_excel_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/framework/file_name_edit.h"
#include "ui/pages/include_grid.h"
#include "ui/pages/page_rows.h"
#include "ui/pages/presentation_checks.h"
#include "ui/pages/target_page_rows.h"

TSaveExcelDlg::TSaveExcelDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName(QStringLiteral("SaveExcelDlg"));
  QVBoxLayout* work = WorkLayout();
  QGridLayout* grid = AddRowGrid(work);
  grid->setVerticalSpacing(6);
  edtDataFile = AddDataFileRow(this, grid, 0, QStringLiteral("&Filename:"), 4);

  chkNewFile = new QCheckBox(QStringLiteral("Replace E&xisting File"), this);
  chkNewFile->setObjectName(QStringLiteral("chkNewFile"));
  chkNewFile->setEnabled(false);
  // The check box spans columns 1 to 4, under the file name and not under its label; it starts
  // disabled.
  grid->addWidget(chkNewFile, 1, 1, 1, 4);

  auto* sheetLabel = new QLabel(QStringLiteral("&Sheet Name:"), this);
  sheetLabel->setObjectName(QStringLiteral("lblSheetName"));
  cbbSheetName = new QComboBox(this);
  cbbSheetName->setObjectName(QStringLiteral("cbbSheetName"));
  cbbSheetName->setEditable(true);
  // Editable with NoInsert: a typed sheet name stays in the edit text without being added to the
  // list.
  cbbSheetName->setInsertPolicy(QComboBox::NoInsert);
  btnNewSheet = new QPushButton(QStringLiteral("Ne&w Sheet"), this);
  btnNewSheet->setObjectName(QStringLiteral("btnNewSheet"));
  // With auto-default off, pressing Enter in the dialog does not press "New Sheet".
  btnNewSheet->setAutoDefault(false);
  sheetLabel->setBuddy(cbbSheetName);
  grid->addWidget(sheetLabel, 2, 0);
  grid->addWidget(cbbSheetName, 2, 1, 1, 3);
  grid->addWidget(btnNewSheet, 2, 4);

  // The shared rows start at grid row 3, after the file, replace and sheet rows.
  const TTargetPageRows rows = AddTargetPageRows(this, grid, 3);
  edtRecordsPerSheet = rows.RecordsPerSheet;
  lblEncoding = rows.EncodingLabel;
  cbbEncoding = rows.Encoding;

  work->addSpacing(4);
  AddPresentationBox(this, work);

  work->addSpacing(4);
  auto* mapLabel = new QLabel(QStringLiteral("Columns &Map"), this);
  mapLabel->setObjectName(QStringLiteral("lblColumnsMap"));
  QFont bold = mapLabel->font();
  bold.setBold(true);
  mapLabel->setFont(bold);
  work->addWidget(mapLabel);
  const TColumnMap map = AddColumnMap(this, work, 5);
  grdFields = map.Fields;
  // As buddy, the label's "&M" shortcut moves focus to the column map grid.
  mapLabel->setBuddy(grdFields);
  btnSelectAll = map.SelectAll;
  btnSelectNone = map.SelectNone;
}
