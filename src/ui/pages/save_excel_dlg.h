#pragma once
// TSaveExcelDlg: the Target page of the exports into one workbook — the file,
// "Replace Existing File", the sheet with "New Sheet", the rows per sheet, the
// (hidden) encoding, the "Presentation" group (presentation_checks.h), and the
// column map.
#include "ui/wizard/wizard_dlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TFileNameEdit;

class TSaveExcelDlg : public TWizardDlg {
  Q_OBJECT
 public:
  explicit TSaveExcelDlg(QWidget* parent = nullptr);

  TFileNameEdit* edtDataFile;
  QCheckBox* chkNewFile;
  QComboBox* cbbSheetName;
  QPushButton* btnNewSheet;
  QSpinBox* edtRecordsPerSheet;
  QLabel* lblEncoding;
  QComboBox* cbbEncoding;
  QTableWidget* grdFields;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
};
