#pragma once
// TOpenTableDlg: the Source page of a table export — the schema, the table
// (views too when "Show Views" is checked) and a sample of up to ten rows.
#include "ui/wizard/wizard_dlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TOpenTableDlg : public TWizardDlg {
  Q_OBJECT
 public:
  explicit TOpenTableDlg(QWidget* parent = nullptr);

  QLabel* lblSourceSchema;
  QComboBox* cbbSourceSchema;
  QLabel* lblSourceTable;
  QComboBox* cbbSourceTable;
  QCheckBox* chkShowViews;
  QPushButton* btnShowSourceTableData;
  QTableWidget* grdData;
};
