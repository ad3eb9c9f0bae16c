/*
 * Builds the main window: a left panel with the schema combo and object tree, a tab strip above an
 * MDI area, and named actions shared by the menus, the toolbar and the object view's commands.
 * Actions are created once into FActions and looked up by name, so CreateActions must run before
 * CreateMenus, CreateToolBar and SetCommands. FDBFacade holds the connection. Logon and Logoff
 * switch the logged-on actions and drop-downs together. Exports go through ExportLauncher and SQL
 * windows through FFormManager. Closing the window is held back while an export runs.
 */
#include "ui/main/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app.h"
#include "app/convert_app.h"
#include "app/db_convert_app.h"
#include "batch/logon_batch_file_creator.h"
#include "db/db_dictionary.h"
#include "db/db_object_factory.h"
#include "ui/main/db_facade.h"
#include "ui/main/db_object_view.h"
#include "ui/main/dialog_factory.h"
#include "ui/main/export_kinds.h"
#include "ui/main/export_launcher.h"
#include "ui/main/form_manager.h"
#include "ui/main/mdi_pager.h"
#include "ui/main/user_dialogs.h"
#include "ui/periphery/program_info.h"
#include "ui/sql/db_info_dlg.h"
#include "ui/sql/sql_form.h"
#include "ui/wizard/wizard_dlg.h"
#include "ui/wizard/wizard_window.h"

namespace {

const QString kTitle = QStringLiteral("Tarvelo");
const QString kSqlFilter = QStringLiteral("Sql File (*.sql)|*.sql");
constexpr int kLeftPanelWidth = 233;

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(kTitle);
  FDBFacade = std::make_unique<TDBFacade>();
  CreateLayout();
  // The layout must exist before the form manager is created, because the manager takes the MDI
  // area and tab bar that CreateLayout makes.
  FFormManager = std::make_unique<TDBConvertFormManager>(this, mdiArea, pgcChild);
  FWorkspace = std::make_unique<TWorkspace>(FFormManager.get());
  // The start dialog reaches the window only through these callbacks. They route to the same
  // methods the menus and toolbar use.
  TStartTaskDlg::TActions actions;
  actions.NewExport = [this](const QString& type) { NewExport(type); };
  actions.OpenSession = [this](const QString& type) { OpenSession(type); };
  actions.OpenSessionFile = [this](const QString& type, const QString& file) {
    OpenSessionFile(type, file);
  };
  FDialogFactory = std::make_unique<TDialogFactory>(this, std::move(actions));
  // Actions come before the menus, the toolbar and the object view, which all fetch them by name.
  CreateActions();
  CreateMenus();
  CreateToolBar();
  // The object view drives the tree and the schema controls built by CreateLayout, and its parent
  // is this window.
  FDBObjectView = new TDBObjectView(tvDB, lblSchema, cbbSchema, this);
  QList<QAction*> exports;
  // The object view's export commands follow the order of ExportKinds.
  for (const TExportKind& kind : ExportKinds()) exports << Action(kind.Action);
  FDBObjectView->SetCommands(Action(QStringLiteral("actViewTableData")), exports);
  connect(tvDB, &QTreeWidget::itemDoubleClicked, this, [this] { ViewTableData(); });
  // Calling statusBar creates the bar now, so its size hint is counted in the resize below.
  statusBar();
  // SetLoggedOn touches btnExport, btnSession and miOpenSession, so it must come after
  // CreateToolBar and CreateMenus.
  SetLoggedOn(false);
  setWindowTitle(kTitle);

  // Client area 952 x 660, centred on the desktop.
  resize(952, 660 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  // Centring subtracts the window's centre from the centre of the available screen area. For
  // example, a 1920-wide screen (centre x 959) and a 952-wide window (centre x 475) put the left
  // edge at 484. With no primary screen the window stays where it was placed.
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TMainForm::~TMainForm() {
  // The children go first: they work on the connection the facade reaches.
  FFormManager->CloseAll();
}

// value returns a null pointer for a name that NewAction has not registered. Callers dereference
// the result, so each name they ask for must already exist.
QAction* TMainForm::Action(const QString& name) const {
  return FActions.value(name);
}

// Without a hint, the tooltip is the caption with its '&' mnemonic markers removed, so 'Log&off'
// gives 'Logoff'. The status tip repeats the tooltip. Registering the same name again replaces the
// earlier action in FActions.
QAction* TMainForm::NewAction(const QString& name, const QString& caption, const QString& hint) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
  action->setStatusTip(action->toolTip());
  FActions.insert(name, action);
  return action;
}

// Places a fixed-width left column (the schema row above the object tree) beside a right column
// (the tab strip above the MDI area). The schema combo starts disabled.
void TMainForm::CreateLayout() {
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* left = new QWidget(central);
  left->setObjectName(QStringLiteral("pnlLeft"));
  left->setFixedWidth(kLeftPanelWidth);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(4, 4, 4, 4);
  leftLayout->setSpacing(4);
  auto* schemaRow = new QHBoxLayout;
  lblSchema = new QLabel(QStringLiteral("S&chema"), left);
  lblSchema->setObjectName(QStringLiteral("lblSchema"));
  cbbSchema = new QComboBox(left);
  cbbSchema->setObjectName(QStringLiteral("cbbSchema"));
  cbbSchema->setEnabled(false);
  lblSchema->setBuddy(cbbSchema);
  schemaRow->addWidget(lblSchema);
  schemaRow->addWidget(cbbSchema, 1);
  tvDB = new QTreeWidget(left);
  tvDB->setObjectName(QStringLiteral("tvDB"));
  // The selection stays visible when the tree loses the focus.
  QPalette palette = tvDB->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  tvDB->setPalette(palette);
  leftLayout->addLayout(schemaRow);
  leftLayout->addWidget(tvDB, 1);

  auto* right = new QWidget(central);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  pgcChild = new QTabBar(right);
  pgcChild->setObjectName(QStringLiteral("pgcChild"));
  // Tabs keep their natural width, and long titles, such as whole SQL statements, are cut off with
  // an ellipsis.
  pgcChild->setExpanding(false);
  pgcChild->setDocumentMode(true);
  pgcChild->setElideMode(Qt::ElideRight);
  mdiArea = new QMdiArea(right);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  rightLayout->addWidget(pgcChild);
  rightLayout->addWidget(mdiArea, 1);
  row->addWidget(left);
  row->addWidget(right, 1);
  setCentralWidget(central);
}

// Creates every action and registers it by object name. Only the actions added to FLoggedOnActions
// follow the connection state. Logon is switched separately, and the help, window and exit actions
// are never switched.
void TMainForm::CreateActions() {
  QStyle* s = style();
  QAction* logon = NewAction(QStringLiteral("actLogon"), QStringLiteral("&Logon"));
  logon->setIcon(s->standardIcon(QStyle::SP_DialogYesButton));
  connect(logon, &QAction::triggered, this, [this] { Logon(); });
  QAction* logoff = NewAction(QStringLiteral("actLogoff"), QStringLiteral("Log&off"));
  logoff->setIcon(s->standardIcon(QStyle::SP_DialogNoButton));
  connect(logoff, &QAction::triggered, this, [this] { Logoff(); });
  FLoggedOnActions << logoff;

  for (const TExportKind& kind : ExportKinds()) {
    // Each lambda captures its own copy of the convert type.
    const QString type = kind.ConvertType;
    QAction* exportAction = NewAction(kind.Action, kind.Caption);
    connect(exportAction, &QAction::triggered, this, [this, type] { NewExport(type); });
    QAction* session = NewAction(kind.SessionAction, kind.SessionCaption);
    connect(session, &QAction::triggered, this, [this, type] { OpenSession(type); });
    FLoggedOnActions << exportAction << session;
  }
  QAction* query = NewAction(QStringLiteral("actQuery"), QStringLiteral("Sq&l Query"));
  query->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
  connect(query, &QAction::triggered, this, [this] { NewSqlQuery(); });
  QAction* openSql = NewAction(QStringLiteral("actOpenSql"), QStringLiteral("&Open Sql File"));
  connect(openSql, &QAction::triggered, this, [this] { OpenSqlFile(); });
  QAction* batch =
      NewAction(QStringLiteral("actCreateBatchFile"), QStringLiteral("Create &Batch File"));
  connect(batch, &QAction::triggered, this, [this] { CreateBatchFile(); });
  QAction* tasks =
      NewAction(QStringLiteral("actScheduledTasks"), QStringLiteral("&Scheduled Tasks"));
  connect(tasks, &QAction::triggered, this, [this] { ShowScheduledTasks(); });
  QAction* data = NewAction(QStringLiteral("actViewTableData"), QStringLiteral("&View Table Data"));
  connect(data, &QAction::triggered, this, [this] { ViewTableData(); });
  QAction* info =
      NewAction(QStringLiteral("actDatabaseInformation"), QStringLiteral("Database &Information"));
  connect(info, &QAction::triggered, this, [this] { ShowDatabaseInformation(); });
  QAction* exitAction = NewAction(QStringLiteral("actExit"), QStringLiteral("E&xit"));
  // Exit goes through close, so the running-export check in closeEvent applies to it.
  connect(exitAction, &QAction::triggered, this, &QWidget::close);
  QAction* selectTask = NewAction(QStringLiteral("actSelectTask"), QStringLiteral("Select Task"),
                                  QStringLiteral("Select Task"));
  selectTask->setIcon(s->standardIcon(QStyle::SP_FileDialogStart));
  connect(selectTask, &QAction::triggered, this, [this] { FDialogFactory->ShowStartDialog(); });
  // actScheduledTasks and actViewTableData are not in this list, so they stay enabled while logged
  // off. ViewTableData then shows its selection message.
  FLoggedOnActions << query << openSql << batch << info << selectTask;

  // Help.
  connect(NewAction(QStringLiteral("actContent"), QStringLiteral("&Content")), &QAction::triggered,
          this, [] { ProgramInfo::OpenHelpTopic(QStringLiteral("/contents.html")); });
  connect(NewAction(QStringLiteral("actShowLog"), QStringLiteral("Show &Log")), &QAction::triggered,
          this, [this] { FFormManager->ShowLogViewer(); });
  connect(NewAction(QStringLiteral("actOpenExceptionFile"), QStringLiteral("Open &Exception File")),
          &QAction::triggered, this, [] {
            // Without an application instance, the menu item does nothing.
            if (TApp::HasInstance())
              ProgramInfo::OpenLocalFile(TApp::GetInstance().ExceptionLogFileName());
          });
  connect(NewAction(QStringLiteral("actHomepage"), QStringLiteral("&Homepage")),
          &QAction::triggered, this,
          [] { ProgramInfo::OpenHelpTopic(QStringLiteral("/index.html")); });
  connect(NewAction(QStringLiteral("actCheckUpdate"), QStringLiteral("Check &Update")),
          &QAction::triggered, this, [this] { FDialogFactory->ShowUpdateCheck(); });
  connect(NewAction(QStringLiteral("actAbout"), QStringLiteral("&About")), &QAction::triggered,
          this, [this] { FDialogFactory->ShowAbout(); });

  // Window.
  connect(NewAction(QStringLiteral("actArrange"), QStringLiteral("&Arrange")), &QAction::triggered,
          this, [this] { ArrangeIcons(); });
  // Cascade and Close use the MDI area's own slots. Tiling and arranging use the code at the end
  // of this file.
  connect(NewAction(QStringLiteral("actCascade"), QStringLiteral("&Cascade")), &QAction::triggered,
          mdiArea, &QMdiArea::cascadeSubWindows);
  connect(NewAction(QStringLiteral("actClose"), QStringLiteral("C&lose")), &QAction::triggered,
          mdiArea, &QMdiArea::closeActiveSubWindow);
  connect(NewAction(QStringLiteral("actMinimizeAll"), QStringLiteral("&Minimize All")),
          &QAction::triggered, this, [this] {
            for (QMdiSubWindow* window : mdiArea->subWindowList()) window->showMinimized();
          });
  // Tile Horizontally stacks windows top to bottom, so it passes Qt::Vertical to TileWindows. Tile
  // Vertically passes Qt::Horizontal to place the windows side by side.
  connect(NewAction(QStringLiteral("actTileHorizontally"), QStringLiteral("Tile &Horizontally")),
          &QAction::triggered, this, [this] { TileWindows(Qt::Vertical); });
  connect(NewAction(QStringLiteral("actTileVertically"), QStringLiteral("&Tile Vertically")),
          &QAction::triggered, this, [this] { TileWindows(Qt::Horizontal); });
}

void TMainForm::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("miFile"));
  // The Export items follow the order of ExportKinds.
  for (const TExportKind& kind : ExportKinds()) file->addAction(Action(kind.Action));
  file->addAction(Action(QStringLiteral("actQuery")));
  file->addAction(Action(QStringLiteral("actOpenSql")));
  miOpenSession = file->addMenu(QStringLiteral("Open S&ession"));
  miOpenSession->setObjectName(QStringLiteral("miOpenSession"));
  // The Open Session submenu uses its own order (Table, Tables, Query, Similar Tables), unlike the
  // toolbar. ExportKindOf raises during construction if a type listed here is not in the kind
  // table.
  for (const QString& type : {QStringLiteral("TableToExcel"), QStringLiteral("TableSetToExcelSet"),
                              QStringLiteral("QueryToExcel"), QStringLiteral("TableSetToExcel")})
    miOpenSession->addAction(Action(ExportKindOf(type).SessionAction));
  file->addAction(Action(QStringLiteral("actExit")));

  QMenu* database = menuBar()->addMenu(QStringLiteral("&Database"));
  database->setObjectName(QStringLiteral("miDatabase"));
  database->addAction(Action(QStringLiteral("actLogon")));
  database->addAction(Action(QStringLiteral("actLogoff")));
  database->addAction(Action(QStringLiteral("actDatabaseInformation")));

  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("miTools"));
  tools->addAction(Action(QStringLiteral("actCreateBatchFile")));
  tools->addAction(Action(QStringLiteral("actScheduledTasks")));

  FWindowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
  FWindowMenu->setObjectName(QStringLiteral("miWindow"));
  for (const char* name : {"actArrange", "actCascade", "actClose", "actMinimizeAll",
                           "actTileHorizontally", "actTileVertically"})
    FWindowMenu->addAction(Action(QString::fromLatin1(name)));
  // The numbered list of child windows is rebuilt each time the menu is about to open.
  connect(FWindowMenu, &QMenu::aboutToShow, this, [this] { UpdateWindowMenu(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("miHelp"));
  help->addAction(Action(QStringLiteral("actContent")));
  help->addSeparator();
  help->addAction(Action(QStringLiteral("actShowLog")));
  help->addAction(Action(QStringLiteral("actOpenExceptionFile")));
  help->addSeparator();
  help->addAction(Action(QStringLiteral("actHomepage")));
  help->addSeparator();
  help->addAction(Action(QStringLiteral("actCheckUpdate")));
  help->addAction(Action(QStringLiteral("actAbout")));

  // F10 opens the first menu, from where the arrows reach the others.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  // With no menus in the bar, the key does nothing.
  connect(f10, &QShortcut::activated, this, [this] {
    const QList<QAction*> menus = menuBar()->actions();
    if (!menus.isEmpty()) menuBar()->setActiveAction(menus.first());
  });
}

void TMainForm::CreateToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Main"));
  bar->setObjectName(QStringLiteral("tbMain"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->addAction(Action(QStringLiteral("actLogon")));
  bar->addAction(Action(QStringLiteral("actLogoff")));
  bar->addSeparator();
  // dropDown makes a text-and-icon button that opens its menu on any click. The menu's parent is
  // the button, so the menu lives as long as the button does.
  auto dropDown = [this, bar](const QString& name, const QString& text, QStyle::StandardPixmap icon,
                              const QList<QAction*>& actions) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->addActions(actions);
    button->setMenu(menu);
    bar->addWidget(button);
    return button;
  };
  QList<QAction*> exports;
  QList<QAction*> sessions;
  for (const TExportKind& kind : ExportKinds()) {
    exports << Action(kind.Action);
    sessions << Action(kind.SessionAction);
  }
  // Both drop-downs list the kinds in the order of ExportKinds. The buttons are kept in members so
  // that SetLoggedOn can enable them.
  btnExport = dropDown(QStringLiteral("btnExport"), QStringLiteral("Export"), QStyle::SP_ArrowRight,
                       exports);
  btnSession = dropDown(QStringLiteral("btnSession"), QStringLiteral("Open Session"),
                        QStyle::SP_DialogOpenButton, sessions);
  bar->addAction(Action(QStringLiteral("actQuery")));
  bar->addSeparator();
  bar->addAction(Action(QStringLiteral("actSelectTask")));
}

// Enables or disables all logged-on actions together and sets Logon to the opposite state. The
// drop-down buttons and the Open Session submenu are a widget and a menu rather than actions, so
// they are switched separately.
void TMainForm::SetLoggedOn(bool loggedOn) {
  for (QAction* action : FLoggedOnActions) action->setEnabled(loggedOn);
  Action(QStringLiteral("actLogon"))->setEnabled(!loggedOn);
  btnExport->setEnabled(loggedOn);
  btnSession->setEnabled(loggedOn);
  miOpenSession->setEnabled(loggedOn);
}

// FShownOnce limits the deferred logon and start dialog to the first show event. Later show events
// only call the base class.
void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  // Once the window is on the screen, from the event loop.
  QTimer::singleShot(0, this, [this] { FirstShown(); });
}

// An already open connection skips the logon. The start dialog follows only when a connection
// exists, and ShowStartDialogOnce further limits it to once per run and to the setting.
void TMainForm::FirstShown() {
  if (!FDBFacade->IsConnected()) Logon();
  if (FDBFacade->IsConnected()) FDialogFactory->ShowStartDialogOnce();
}

// When the facade returns false, the logged-on commands are disabled and the tree is emptied. On
// success, the tree is bound to the connection's object factory and the title gains the connection
// description.
void TMainForm::Logon() {
  const bool connected = FDBFacade->Logon();
  if (!connected) {
    SetLoggedOn(false);
    FDBObjectView->Clear();
    return;
  }
  SetLoggedOn(true);
  FDBObjectView->Bind(*FDBFacade->Factory());
  setWindowTitle(kTitle + QStringLiteral(" -- ") + FDBFacade->ConnectionDescription());
}

// With no export running, the close goes ahead unless an open wizard refuses to close. With an
// export running, the close is always ignored here. If the user agrees, the export is asked to
// stop, and its callback calls close again, which re-enters this method.
void TMainForm::closeEvent(QCloseEvent* event) {
  TConvertDlg* running = TConvertDlg::Running();
  if (!running) {
    // A wizard open without a run goes with the program, as its Cancel does.
    if (TWizardWindow* wizard = TWizardWindow::Shown(); wizard && !wizard->close()) {
      event->ignore();
      return;
    }
    QMainWindow::closeEvent(event);
    return;
  }
  event->ignore();
  // Asked over the wizard, the window in use.
  QWidget* over = TWizardWindow::Shown() ? static_cast<QWidget*>(TWizardWindow::Shown()) : this;
  if (UiDialogs::ConfirmYesNo(over,
                              QStringLiteral("An export is running.\nStop it and close Tarvelo?")))
    running->StopThenClose([this] { close(); });
}

void TMainForm::Logoff() {
  // SQL windows whose text was never saved are closed only when the user agrees.
  int unsaved = 0;
  TMDIPager& pager = FFormManager->Pager();
  // Counts the SQL children that hold unsaved text. Other kinds of child fail the qobject_cast and
  // are not counted.
  for (int i = 0; i < pager.TabCount(); ++i)
    if (auto* sql = qobject_cast<TSqlForm*>(pager.ChildOfTab(i)); sql && sql->HasUnsavedText())
      ++unsaved;
  // For example, two unsaved windows produce '2 SQL window(s) hold text that is not saved.'.
  // Answering No leaves the connection and every window as they were.
  if (unsaved > 0 && !UiDialogs::ConfirmYesNo(
                         this, QStringLiteral("%1 SQL window(s) hold text that is not saved.\n"
                                              "Log off and close them?")
                                   .arg(unsaved)))
    return;
  FDBFacade->Logoff();
  // If the facade still reports a connection, the logoff did not happen and the window state is
  // left unchanged.
  if (FDBFacade->IsConnected()) return;
  SetLoggedOn(false);
  FDBObjectView->Clear();
  setWindowTitle(kTitle + QStringLiteral(" -- Not Logged On"));
  FFormManager->CloseAll();
}

void TMainForm::NewExport(const QString& convertType) {
  // Started from the tree's context menu: with the table clicked there chosen.
  ExportLauncher::NewExport(convertType, this, FDBObjectView->MenuObject(),
                            FDBObjectView->MenuObjectIsView());
}

void TMainForm::OpenSession(const QString& convertType) {
  const TExportKind& kind = ExportKindOf(convertType);
  const QString file = UiDialogs::OpenFileName(this, QString(), kind.OpenFilter, kind.DefaultExt);
  // A cancelled file dialog returns an empty name, and no wizard is started.
  if (file.isEmpty()) return;
  OpenSessionFile(convertType, file);
}

void TMainForm::OpenSessionFile(const QString& convertType, const QString& fileName) {
  ExportLauncher::OpenSession(convertType, fileName, this);
}

void TMainForm::ViewTableData() {
  const QString name = FDBObjectView->SelectedObject();
  TDBObjectFactory* factory = FDBFacade->Factory();
  // A missing selection and a missing connection both show the same message.
  if (name.isEmpty() || !factory) {
    UiDialogs::ShowMessage(this, QStringLiteral("Please select a table or view."));
    return;
  }
  // The SQL window runs the dictionary's select-all statement for the object in the current
  // schema, and the statement also becomes the tab title.
  const QString sql =
      factory->GetDictionary().GetSelectAllSql(FDBObjectView->CurrentSchema(), name);
  FFormManager->OpenSqlStatement(*factory, sql);
}

void TMainForm::NewSqlQuery() {
  // Without a connection the command does nothing and shows no message.
  if (TDBObjectFactory* factory = FDBFacade->Factory()) FFormManager->NewSqlForm(*factory);
}

void TMainForm::OpenSqlFile() {
  TDBObjectFactory* factory = FDBFacade->Factory();
  if (!factory) return;
  // The dialog filters for *.sql files and uses sql as the default extension.
  const QString file = UiDialogs::OpenFileName(this, QString(), kSqlFilter, QStringLiteral("sql"));
  if (!file.isEmpty()) FFormManager->OpenSqlFile(*factory, file);
}

void TMainForm::CreateBatchFile() {
  // Does nothing when the application has no batch file creator.
  if (TLogonBatchFileCreator* creator = TConvertApp::GetInstance().LogonBatchFileCreator())
    creator->CreateBatchFile();
}

void TMainForm::ShowScheduledTasks() {
  FFormManager->ShowTaskScheduler();
}

void TMainForm::ShowDatabaseInformation() {
  TDBInfoDlg dialog(this);
  dialog.exec();
}

void TMainForm::UpdateWindowMenu() {
  // Removes and deletes the entries added last time, including their separator, so the list does
  // not grow each time the menu opens.
  for (QAction* action : FWindowListActions) {
    FWindowMenu->removeAction(action);
    delete action;
  }
  FWindowListActions.clear();
  const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
  if (windows.isEmpty()) return;
  FWindowListActions << FWindowMenu->addSeparator();
  // Entries are numbered from 1 with a mnemonic. For example, the second window, titled ' Query',
  // becomes '&2 Query' once its title is trimmed.
  int number = 1;
  for (QMdiSubWindow* window : windows) {
    QAction* action = FWindowMenu->addAction(
        QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle().trimmed()));
    action->setCheckable(true);
    action->setChecked(window == mdiArea->activeSubWindow());
    // The window may have closed before its item is chosen, so it is activated only if it is still
    // in the area's list.
    connect(action, &QAction::triggered, this, [this, window] {
      if (mdiArea->subWindowList().contains(window)) mdiArea->setActiveSubWindow(window);
    });
    FWindowListActions << action;
  }
}

// Leaves minimised windows in place, then restores the others and splits the viewport evenly among
// them. For example, three windows in a 600-pixel-high viewport with Qt::Vertical each get height
// 200, at y 0, 200 and 400. Any remainder left by the integer division stays empty at the bottom
// or the right.
void TMainForm::TileWindows(Qt::Orientation orientation) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : mdiArea->subWindowList())
    if (!window->isMinimized()) windows << window;
  // Returning here when there is nothing to tile avoids dividing by a count of zero.
  if (windows.isEmpty()) return;
  const QRect area = mdiArea->viewport()->rect();
  const int count = int(windows.size());
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[i];
    window->showNormal();
    if (orientation == Qt::Vertical) {
      const int height = area.height() / count;
      window->setGeometry(0, i * height, area.width(), height);
    } else {
      const int width = area.width() / count;
      window->setGeometry(i * width, 0, width, area.height());
    }
  }
}

// Lines up minimised windows along the bottom of the viewport from left to right, each one
// starting where the previous one's width ends. For example, two 160-wide icons go to x 0 and x
// 160. Windows that are not minimised are not moved.
void TMainForm::ArrangeIcons() {
  const QRect area = mdiArea->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* window : mdiArea->subWindowList()) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    window->move(x, area.height() - size.height());
    x += size.width();
  }
}
