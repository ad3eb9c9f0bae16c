/*
 * Lists the scheduler's tasks in a six-column tree view with a toolbar, two context menus and a
 * status bar for hints, and sends each action to the wizard, the properties dialog or the
 * scheduler. TaskSchedulerRefresh rebuilds every row and restores the selection by task name. Each
 * row stores that name under Qt::UserRole in the name column, and every action looks tasks up by
 * it. UpdateActions enables Run and Delete for one or more selected rows and Properties for
 * exactly one, and runs after selection changes and before menus and double-click handling. The
 * form owns its scheduler.
 */
#include "ui/tasks/task_list_form.h"

#include <QAction>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSysInfo>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/exception.h"
#include "batch/task_scheduler.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "ui/main/user_dialogs.h"
#include "ui/tasks/new_task_wizard.h"
#include "ui/tasks/props_dlg.h"

namespace {

// Column order must match the header labels and the widths set in Build.
enum TColumn { colName, colSchedule, colNextRun, colLastRun, colStatus, colCreator };
// Wait in milliseconds before the list is read again after Run.
constexpr int kRunRefreshDelayMs = 500;

}  // namespace

// Loads the scheduler settings and delegates to the owning constructor.
TTaskListForm::TTaskListForm(QWidget* parent)
    : TTaskListForm(std::make_unique<TTaskScheduler>(TSchedulerSettings::Load()), parent) {}

TTaskListForm::TTaskListForm(std::unique_ptr<TTaskScheduler> scheduler, QWidget* parent)
    : QDialog(parent), FScheduler(std::move(scheduler)) {
  // Build must create the widgets before TaskSchedulerRefresh fills them.
  Build();
  TaskSchedulerRefresh();
}

TTaskListForm::~TTaskListForm() = default;

// Creates an action owned by the form with a standard style icon. "Run|Runs the task immediately"
// gives the tool tip "Run" and the status tip "Runs the task immediately". Hovering shows the
// status tip in sbHints.
QAction* TTaskListForm::NewAction(const QString& name, const QString& caption, const QString& hint,
                                  int standardIcon) {
  auto* action =
      new QAction(style()->standardIcon(QStyle::StandardPixmap(standardIcon)), caption, this);
  action->setObjectName(name);
  // "tool tip|status-bar text"
  action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
  action->setStatusTip(hint.section(QLatin1Char('|'), 1));
  connect(action, &QAction::hovered, this,
          [this, action] { sbHints->showMessage(action->statusTip()); });
  return action;
}

void TTaskListForm::Build() {
  setObjectName(QStringLiteral("TaskListForm"));
  setWindowTitle(QStringLiteral("Task Scheduler"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  sbHints = new QStatusBar(this);
  sbHints->setObjectName(QStringLiteral("sbHints"));
  sbHints->setSizeGripEnabled(false);

  acNew = NewAction(QStringLiteral("acNew"), QStringLiteral("New Task"),
                    QStringLiteral("New|Creates a new task"), QStyle::SP_FileIcon);
  acRun = NewAction(QStringLiteral("acRun"), QStringLiteral("Run"),
                    QStringLiteral("Run|Runs the task immediately"), QStyle::SP_MediaPlay);
  acDelete =
      NewAction(QStringLiteral("acDelete"), QStringLiteral("Delete"),
                QStringLiteral("Delete|Deletes the seleceted task(s)"), QStyle::SP_TrashIcon);
  acProperties = NewAction(QStringLiteral("acProperties"), QStringLiteral("Properties"),
                           QStringLiteral("Properties|Displays Properties Dialog"),
                           QStyle::SP_FileDialogDetailedView);
  acRefresh =
      NewAction(QStringLiteral("acRefresh"), QStringLiteral("Refresh"),
                QStringLiteral("Refresh|Refreshes the task list"), QStyle::SP_BrowserReload);
  connect(acNew, &QAction::triggered, this, [this] { NewTask(); });
  connect(acRun, &QAction::triggered, this, [this] { RunSelected(); });
  connect(acDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
  connect(acProperties, &QAction::triggered, this, [this] { ShowProperties(); });
  connect(acRefresh, &QAction::triggered, this, [this] { TaskSchedulerRefresh(); });

  tbTasks = new QToolBar(this);
  tbTasks->setObjectName(QStringLiteral("tbTasks"));
  tbTasks->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tbTasks->setIconSize(QSize(24, 24));
  // The same action objects serve the toolbar and the context menus, so enabling one updates all
  // of them.
  tbTasks->addActions({acNew, acRun, acDelete, acProperties, acRefresh});

  // Banner on the palette's dark and bright-text colours. It shows the host name, or the
  // scheduler's missing-command text when the scheduler is unavailable.
  pnlTarget = new QLabel(this);
  pnlTarget->setObjectName(QStringLiteral("pnlTarget"));
  pnlTarget->setWordWrap(true);
  pnlTarget->setAutoFillBackground(true);
  pnlTarget->setMargin(4);
  QPalette palette = pnlTarget->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::BrightText));
  pnlTarget->setPalette(palette);
  QFont bold = pnlTarget->font();
  bold.setBold(true);
  pnlTarget->setFont(bold);

  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Schedule"),
                             QStringLiteral("Next Run Time"), QStringLiteral("Last Run Time"),
                             QStringLiteral("Status"), QStringLiteral("Creator")});
  // Initial widths in TColumn order, one for each of the six columns.
  const int widths[] = {148, 200, 123, 123, 80, 90};
  for (int i = 0; i < 6; ++i) ListView->setColumnWidth(i, widths[i]);
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setUniformRowHeights(true);
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  // UpdateActions runs first, so Properties opens only when exactly one row is selected.
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] {
    UpdateActions();
    if (acProperties->isEnabled()) ShowProperties();
  });

  pmTask = new QMenu(this);
  pmTask->setObjectName(QStringLiteral("pmTask"));
  pmTask->addAction(acRun);
  pmTask->addSeparator();
  pmTask->addAction(acDelete);
  pmTask->addAction(acProperties);
  pmTasks = new QMenu(this);
  pmTasks->setObjectName(QStringLiteral("pmTasks"));
  pmTasks->addAction(acNew);
  pmTasks->addSeparator();
  pmTasks->addAction(acRefresh);
  connect(ListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    UpdateActions();
    QTreeWidgetItem* item = ListView->itemAt(pos);
    // A click on a selected row opens the task menu. A click on empty space or on an unselected
    // row opens the list menu.
    QMenu* menu = item && item->isSelected() ? pmTask : pmTasks;
    menu->popup(ListView->viewport()->mapToGlobal(pos));
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tbTasks);
  layout->addWidget(pnlTarget);
  layout->addWidget(ListView, 1);
  layout->addWidget(sbHints);
  resize(790, 360);
  // Centres the window on the primary screen's available area when there is a screen.
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Saves the selected names before clear() deletes the items. When the scheduler is unavailable,
// the list stays empty and New is disabled. Otherwise the scheduler is read again, each task gets
// a new row that is reselected if its name was selected, and the status bar shows the count, such
// as "3 task(s)".
void TTaskListForm::TaskSchedulerRefresh() {
  QStringList selected;
  for (QTreeWidgetItem* row : SelectedRows())
    selected << row->data(colName, Qt::UserRole).toString();
  ListView->clear();
  if (!FScheduler->IsAvailable()) {
    pnlTarget->setText(QLatin1Char(' ') + FScheduler->MissingCommandText());
    acNew->setEnabled(false);
    UpdateActions();
    return;
  }
  acNew->setEnabled(true);
  pnlTarget->setText(QStringLiteral(" Scheduled tasks on %1").arg(QSysInfo::machineHostName()));
  FScheduler->Refresh();
  for (const TScheduledTask& task : FScheduler->Tasks()) {
    auto* item = new QTreeWidgetItem(ListView);
    FillRow(item, task);
    item->setSelected(selected.contains(task.Name));
  }
  sbHints->showMessage(QStringLiteral("%1 task(s)").arg(FScheduler->Tasks().size()));
  UpdateActions();
}

void TTaskListForm::FillRow(QTreeWidgetItem* item, const TScheduledTask& task) {
  // Fills every column of one row from the task. The icon is the program file's own when the path
  // exists, otherwise a generic file icon.
  QFileIconProvider icons;
  item->setData(colName, Qt::UserRole, task.Name);
  item->setText(colName, task.Name);
  item->setIcon(colName, QFileInfo::exists(task.ApplicationName)
                             ? icons.icon(QFileInfo(task.ApplicationName))
                             : icons.icon(QFileIconProvider::File));
  item->setText(colSchedule, task.Trigger.Description());
  // The full schedule text also goes into the tool tip for when the column is too narrow.
  item->setToolTip(colSchedule, task.Trigger.Description());
  item->setText(colNextRun, TaskTimeText(FScheduler->NextRunTime(task)));
  item->setText(colLastRun, TaskTimeText(FScheduler->LastRunTime(task)));
  item->setText(colStatus, StatusText(int(FScheduler->Status(task))));
  item->setText(colCreator, task.Creator);
}

// Walks the top-level items, so the selected rows come back in list order.
QList<QTreeWidgetItem*> TTaskListForm::SelectedRows() const {
  QList<QTreeWidgetItem*> rows;
  for (int i = 0; i < ListView->topLevelItemCount(); ++i)
    if (ListView->topLevelItem(i)->isSelected()) rows << ListView->topLevelItem(i);
  return rows;
}

void TTaskListForm::UpdateActions() {
  const qsizetype selected = SelectedRows().size();
  acRun->setEnabled(selected >= 1);
  acDelete->setEnabled(selected >= 1);
  acProperties->setEnabled(selected == 1);
}

void TTaskListForm::NewTask() {
  // The list is rebuilt only when a task was added; a cancelled wizard refreshes the scheduler by
  // itself.
  if (RunNewTaskWizard(*FScheduler, QString(), this)) TaskSchedulerRefresh();
}

// Opens the wizard with the file as the program. An unavailable scheduler shows its
// missing-command text instead and returns false.
bool TTaskListForm::ScheduleFile(const QString& file) {
  if (!FScheduler->IsAvailable()) {
    UiDialogs::ShowMessage(this, FScheduler->MissingCommandText());
    return false;
  }
  const bool added = RunNewTaskWizard(*FScheduler, file, this);
  if (added) TaskSchedulerRefresh();
  return added;
}

void TTaskListForm::RunSelected() {
  // Selected rows whose task the scheduler no longer finds are skipped without a message.
  for (QTreeWidgetItem* row : SelectedRows())
    if (const TScheduledTask* task =
            FScheduler->FindTask(row->data(colName, Qt::UserRole).toString()))
      FScheduler->RunNow(*task);
  // Once the tasks' shells have written their run records, the rows show
  // "Running" and the new last run time.
  QTimer::singleShot(kRunRefreshDelayMs, this, [this] { TaskSchedulerRefresh(); });
}

// Asks once for all selected rows, then deletes them from last to first. A row is removed only
// when DeleteTask returns true, so false results and exceptions leave it in the list.
void TTaskListForm::DeleteSelected() {
  if (SelectedRows().isEmpty()) return;
  if (!UiDialogs::ConfirmYesNo(
          this, QStringLiteral("Are you sure you want to delete the selected task(s)?")))
    return;
  const QList<QTreeWidgetItem*> rows = SelectedRows();
  for (qsizetype i = rows.size() - 1; i >= 0; --i) {
    const QString name = rows[i]->data(colName, Qt::UserRole).toString();
    try {
      if (FScheduler->DeleteTask(name)) delete rows[i];
    } catch (const Exception& error) {
      // The row stays and no message box interrupts the deletion; the log keeps the reason.
      TLog::GetLogger().Error(QStringLiteral("Can not delete the task ") + name +
                              QStringLiteral(": ") + error.Message());
    }
  }
  UpdateActions();
}

// After a saved edit, only that row is refilled from the scheduler. If the dialog was cancelled or
// the task can no longer be found, the whole list is rebuilt.
void TTaskListForm::ShowProperties() {
  const QList<QTreeWidgetItem*> rows = SelectedRows();
  if (rows.size() != 1) return;
  QTreeWidgetItem* row = rows.first();
  const QString name = row->data(colName, Qt::UserRole).toString();
  if (EditTaskProperties(*FScheduler, name, this)) {
    if (const TScheduledTask* task = FScheduler->FindTask(name)) {
      FillRow(row, *task);
      return;
    }
  }
  TaskSchedulerRefresh();
}
