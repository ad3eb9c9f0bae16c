#pragma once
// TOpenQueryDlg: the Source page of a query export — the SQL editor, "Show
// Data" that runs the query, and a sample of up to ten rows.
#include <Qsci/qsciscintilla.h>

#include "ui/wizard/wizard_dlg.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The SQL editor of the query page: SQL colouring, a fixed-pitch font and a
// context menu with Cut, Copy, Paste and Select All.
class TSqlEdit : public QsciScintilla {
  Q_OBJECT
 public:
  explicit TSqlEdit(QWidget* parent = nullptr);
  // The context menu (also what a right click shows).
  QMenu* NewContextMenu(QWidget* parent);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class TOpenQueryDlg : public TWizardDlg {
  Q_OBJECT
 public:
  explicit TOpenQueryDlg(QWidget* parent = nullptr);

  QLabel* lblSql;
  TSqlEdit* edtSql;
  QPushButton* btnGetFields;
  QTableWidget* grdData;
};
