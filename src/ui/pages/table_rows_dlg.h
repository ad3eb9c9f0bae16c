#pragma once
// TTableRowsDlg: the modal "View Data" window that the Map page's "..." button
// opens — the first rows of one table in a read-only grid. The table's name is
// qualified through the dictionary of the logged-on connection.
#include <QDialog>

class QLabel;
class QTableWidget;
class TDBObjectFactory;

class TTableRowsDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxRows = 100;

  explicit TTableRowsDlg(QWidget* parent = nullptr);
  // Reads the first kMaxRows rows of the table; database errors pass on.
  void ShowTable(TDBObjectFactory& factory, const QString& table);

  QTableWidget* grdData;
  QLabel* lblStatus;
};
