#pragma once
// TViewDataForm: the modal "View Data" window. ShowSql opens a statement on
// the factory's connection, shows the number of records (when the server can
// count them) and the rows, fetched 50 at a time as the grid scrolls, until
// "Close"; then the query is closed. ShowTable does the same for all rows of
// one table or view (the wizards' map page opens it so).
#include <QDialog>

#include "db/db_query.h"

class QLabel;
class QPushButton;
class QTableView;
class QToolBar;
class TDBObjectFactory;
class TSqlResultModel;

class TViewDataForm : public QDialog {
  Q_OBJECT
 public:
  explicit TViewDataForm(QWidget* parent = nullptr);
  ~TViewDataForm() override;

  // Keeps the factory; the query works on its connection.
  void SetDBObjectFactory(TDBObjectFactory* factory);
  // Opens the statement and shows the window modal; always true. Failures of
  // the statement are raised.
  bool ShowSql(const QString& sql);
  // "select * from " + the qualified name, through ShowSql.
  bool ShowTable(const QString& schema, const QString& table);
  // A window on the factory's connection showing the table, freed afterwards.
  static void ShowTableData(TDBObjectFactory& factory, const QString& schema, const QString& table,
                            QWidget* parent = nullptr);

  // Opens the statement and fills the window without showing it.
  void OpenSql(const QString& sql);
  TSqlResultModel& ResultModel() const { return *FModel; }
  TDBQuery& Query() { return qrySql; }

  QToolBar* dbnvgr1 = nullptr;
  QLabel* txtCount = nullptr;
  QTableView* grdData = nullptr;
  QPushButton* btnClose = nullptr;

 private:
  void CloseQuery();

  TDBObjectFactory* FDBObjectFactory = nullptr;
  TDBQuery qrySql;
  TSqlResultModel* FModel = nullptr;
};
