#pragma once
// TSelectSourceDBSchemaDlg: the Open Source page of the table-set exports —
// the schema, "Show Views" and the list of its tables with an "Include" box
// each, sortable by name, with Select All / Select None.
#include "ui/wizard/wizard_dlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TSelectSourceDBSchemaDlg : public TWizardDlg {
  Q_OBJECT
 public:
  explicit TSelectSourceDBSchemaDlg(QWidget* parent = nullptr);

  QLabel* lblSourceSchema;
  QComboBox* cbbSourceSchema;
  QCheckBox* chkShowViews;
  QTableWidget* grdTableList;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
};
