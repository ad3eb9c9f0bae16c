#pragma once
// TItemMapDlg: the Map page of the all-tables export — the grid of the tables
// that will be exported, one output each, with Select All / Select None.
// Columns: "Include", "Source Item" (with a "..." button that shows the
// table's rows), "Destination Item", "Fields", "Result" and "Rows" (the last
// two hidden until a run has filled them).
#include "ui/wizard/wizard_dlg.h"

class QPushButton;
class QTableWidget;

class TItemMapDlg : public TWizardDlg {
  Q_OBJECT
 public:
  explicit TItemMapDlg(QWidget* parent = nullptr);

  QTableWidget* grdTables;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
};
