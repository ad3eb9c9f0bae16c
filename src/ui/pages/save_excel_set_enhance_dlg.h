#pragma once
// TSaveExcelSetEnhanceDlg: the Target page of the all-tables export — one
// workbook per table in a folder or one sheet per table in one workbook, the
// file type, the rows per sheet, the (hidden) encoding, and the column map
// shared by similar tables behind "Map Columns For Similar Files/Sheets".
#include "ui/wizard/wizard_dlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TFileNameEdit;
class TRadioGroup;

class TSaveExcelSetEnhanceDlg : public TWizardDlg {
  Q_OBJECT
 public:
  explicit TSaveExcelSetEnhanceDlg(QWidget* parent = nullptr);

  TRadioGroup* rgStoreType;
  TFileNameEdit* edtDataFolder;
  TFileNameEdit* edtDataFile;
  QLabel* lblEncoding;
  QComboBox* cbbEncoding;
  TRadioGroup* rgFileType;
  QSpinBox* edtRecordsPerSheet;
  QCheckBox* cbMapColumns;
  QTableWidget* grdFields;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
};
