#pragma once
// TMainForm: the interactive program's main window. A toolbar and menus with
// the program's commands (QAction objects with fixed object names, "actLogon" ...),
// on the left a 233-wide panel with the schema chooser and the database tree
// (TDBObjectView), on the right the tab strip (TMDIPager) above the MDI area
// with the SQL and data windows. When first shown it runs the logon; after a
// logon the caption reads "Tarvelo -- " + the connection's description and the
// database commands are enabled; after a logoff "Tarvelo -- Not Logged On".
#include <QHash>
#include <QMainWindow>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QTabBar;
class QToolButton;
class QTreeWidget;
class TDBConvertFormManager;
class TDBFacade;
class TDBObjectView;
class TDialogFactory;
class TWorkspace;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // The action of a designed name ("actLogon"); null when there is none.
  QAction* Action(const QString& name) const;
  TDBObjectView& DBObjectView() const { return *FDBObjectView; }
  TDBConvertFormManager& FormManager() const { return *FFormManager; }
  TDBFacade& DBFacade() const { return *FDBFacade; }
  TDialogFactory& DialogFactory() const { return *FDialogFactory; }

  // The commands.
  void Logon();
  void Logoff();
  void NewExport(const QString& convertType);
  // The file-open dialog of the kind, then the session in its wizard.
  void OpenSession(const QString& convertType);
  void OpenSessionFile(const QString& convertType, const QString& fileName);
  void ViewTableData();
  void NewSqlQuery();
  void OpenSqlFile();
  void CreateBatchFile();
  // The Task Scheduler window, modal.
  void ShowScheduledTasks();
  void ShowDatabaseInformation();

  QComboBox* cbbSchema = nullptr;
  QLabel* lblSchema = nullptr;
  QTreeWidget* tvDB = nullptr;
  QTabBar* pgcChild = nullptr;
  QMdiArea* mdiArea = nullptr;
  QToolButton* btnExport = nullptr;
  QToolButton* btnSession = nullptr;
  QMenu* miOpenSession = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // While an export runs, asks whether to stop it; Yes stops it and closes
  // the window once the run has ended. A wizard open without a run is closed
  // with the window. (The wizard leaves the window its close box: see
  // TWizardWindow.)
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* NewAction(const QString& name, const QString& caption, const QString& hint = QString());
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateLayout();
  void UpdateWindowMenu();
  void TileWindows(Qt::Orientation orientation);
  void ArrangeIcons();
  void SetLoggedOn(bool loggedOn);
  void FirstShown();

  QHash<QString, QAction*> FActions;
  QList<QAction*> FLoggedOnActions;
  QMenu* FWindowMenu = nullptr;
  QList<QAction*> FWindowListActions;
  std::unique_ptr<TDBFacade> FDBFacade;
  std::unique_ptr<TDialogFactory> FDialogFactory;
  std::unique_ptr<TDBConvertFormManager> FFormManager;
  std::unique_ptr<TWorkspace> FWorkspace;
  TDBObjectView* FDBObjectView = nullptr;
  bool FShownOnce = false;
};
