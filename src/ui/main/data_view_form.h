#pragma once
// TDataViewForm: a child window of the main window that runs SQL on the source
// connection and shows the rows in a read-only grid. As a data window it runs
// its one statement when opened (View Table Data); as a SQL window it has an
// editor above the grid, and "Execute" (F9) runs the editor's text: a statement
// that returns rows fills the grid, anything else runs as a script through the
// script executor. Values are shown as the texts an export writes.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;
class TDBObjectFactory;

class TDataViewForm : public QWidget {
  Q_OBJECT
 public:
  enum class TMode { Data, Sql };
  TDataViewForm(TDBObjectFactory& factory, TMode mode, QWidget* parent = nullptr);
  ~TDataViewForm() override;

  void SetSql(const QString& sql);
  QString Sql() const;
  // Runs the statement; errors are raised (the application's error handling
  // shows them).
  void Execute();
  int RowCount() const;

  QPlainTextEdit* memSql = nullptr;
  QTableView* grdData = nullptr;
  QLabel* lblStatus = nullptr;

 private:
  TDBObjectFactory& FFactory;
  TMode FMode;
  QString FSql;
  QStandardItemModel* FModel;
};
