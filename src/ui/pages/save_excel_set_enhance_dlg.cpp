/*
 * Builds the Target page for exports that write several tables into files or sheets. Two radio
 * groups side by side choose the store type and the file type, and both start at their first item.
 * A grid below holds the data folder, the file name and the shared target rows. The presentation
 * box, a "Map Columns" check box and the column map follow, with the map and its buttons hidden at
 * first.
 */
#include "ui/pages/save_excel_set_enhance_dlg.h"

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
#include "ui/framework/radio_group.h"
#include "ui/pages/include_grid.h"
#include "ui/pages/page_rows.h"
#include "ui/pages/presentation_checks.h"
#include "ui/pages/target_page_rows.h"

TSaveExcelSetEnhanceDlg::TSaveExcelSetEnhanceDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName(QStringLiteral("SaveExcelSetEnhanceDlg"));
  QVBoxLayout* work = WorkLayout();

  auto* groups = new QHBoxLayout();
  rgStoreType = new TRadioGroup(QStringLiteral("Store Type:"), this);
  rgStoreType->setObjectName(QStringLiteral("rgStoreType"));
  // Both lists give the same two items in order; the second carries the "&" accelerator marks.
  rgStoreType->SetItems({QStringLiteral("1 Table 1 File"), QStringLiteral("1 Table 1 Sheet")},
                        {QStringLiteral("1 &Table 1 File"), QStringLiteral("1 Table 1 &Sheet")});
  rgStoreType->SetItemIndex(0);
  rgFileType = new TRadioGroup(QStringLiteral("File Type:"), this);
  rgFileType->setObjectName(QStringLiteral("rgFileType"));
  rgFileType->SetItems({QStringLiteral("Xls (Excel)"), QStringLiteral("Xlsx (Excel 2007)")},
                       {QStringLiteral("X&ls (Excel)"), QStringLiteral("Xls&x (Excel 2007)")});
  rgFileType->SetItemIndex(0);
  // Equal stretch factors make the two groups share the row's width evenly.
  groups->addWidget(rgStoreType, 1);
  groups->addWidget(rgFileType, 1);
  work->addLayout(groups);

  QGridLayout* grid = AddRowGrid(work);
  grid->setVerticalSpacing(6);

  auto* folderLabel = new QLabel(QStringLiteral("&Data Folder:"), this);
  folderLabel->setObjectName(QStringLiteral("lblDataFolder"));
  // Folder mode, so this edit picks a folder rather than a file.
  edtDataFolder = new TFileNameEdit(TFileNameEdit::TMode::Folder, this);
  edtDataFolder->setObjectName(QStringLiteral("edtDataFolder"));
  edtDataFolder->SetDialogTitle(QStringLiteral("Data Folder"));
  folderLabel->setBuddy(edtDataFolder);
  grid->addWidget(folderLabel, 0, 0);
  grid->addWidget(edtDataFolder, 0, 1, 1, 3);

  // The file name row spans columns 1 to 3, matching the folder edit above it.
  edtDataFile = AddDataFileRow(this, grid, 1, QStringLiteral("&File Name:"), 3);

  // The shared rows start at grid row 2, after the folder and file rows.
  const TTargetPageRows rows = AddTargetPageRows(this, grid, 2);
  edtRecordsPerSheet = rows.RecordsPerSheet;
  lblEncoding = rows.EncodingLabel;
  cbbEncoding = rows.Encoding;

  AddPresentationBox(this, work);

  cbMapColumns = new QCheckBox(QStringLiteral("&Map Columns For Similar Files/Sheets"), this);
  cbMapColumns->setObjectName(QStringLiteral("cbMapColumns"));
  work->addWidget(cbMapColumns);

  const TColumnMap map = AddColumnMap(this, work, 6);
  grdFields = map.Fields;
  btnSelectAll = map.SelectAll;
  btnSelectNone = map.SelectNone;
  // The map and its buttons show only while "Map Columns" is checked.
  grdFields->hide();
  btnSelectAll->hide();
  btnSelectNone->hide();
  // The stretch at the end takes the spare height, so the controls stay at the top while the map
  // is hidden.
  work->addStretch(0);
}
