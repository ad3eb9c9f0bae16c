/*
 * Keeps a QTabBar in step with the subwindows of a QMdiArea. AddChild wraps a form in a subwindow
 * and stores the subwindow's address, as a number, in its tab's data; every lookup from a tab to
 * its window matches that tag. A closed subwindow is deleted, and its destroyed signal removes the
 * matching tab and activates a neighbour. Right-clicks reach the tab menu through an event filter
 * that records which tab was hit.
 */
#include "ui/main/mdi_pager.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>

#include "ui/main/tab_rename_dlg.h"

namespace {

// The address is only compared as an identity and never turned back into a pointer, so it can
// still be matched after the window is gone.
quintptr TagOf(const QMdiSubWindow* window) {
  return reinterpret_cast<quintptr>(window);
}

}  // namespace

TMDIPager::TMDIPager(QWidget* mainForm, QMdiArea* mdiArea, QTabBar* tabBar)
    : QObject(mainForm), FMainForm(mainForm), FMdiArea(mdiArea), FTabBar(tabBar) {
  setObjectName(QStringLiteral("MDIPager"));
  FMenu = new QMenu(mainForm);
  FMenu->setObjectName(QStringLiteral("pmTab"));
  QAction* close = FMenu->addAction(QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("miCloseTab"));
  QAction* rename = FMenu->addAction(QStringLiteral("Rename"));
  rename->setObjectName(QStringLiteral("miRenameTab"));
  // Both actions read FRightClickedIndex, which eventFilter sets just before the menu pops up.
  connect(close, &QAction::triggered, this, [this] { CloseTab(FRightClickedIndex); });
  connect(rename, &QAction::triggered, this, [this] { RenameTab(FRightClickedIndex); });
  FRenameDlg = new TTabRenameDlg(mainForm);
  // Hidden until AddChild adds the first tab; ChildDestroyed hides it again when the last tab
  // goes.
  FTabBar->setVisible(false);
  FTabBar->installEventFilter(this);
  connect(FTabBar, &QTabBar::currentChanged, this, [this](int index) {
    if (QMdiSubWindow* window = SubWindowOfTab(index)) FMdiArea->setActiveSubWindow(window);
  });
}

TMDIPager::~TMDIPager() = default;

QMdiSubWindow* TMDIPager::AddChild(QWidget* form, const QString& title) {
  form->setWindowTitle(title);
  QMdiSubWindow* window = FMdiArea->addSubWindow(form);
  // Closing the frame then deletes it, which emits destroyed and so removes the tab.
  window->setAttribute(Qt::WA_DeleteOnClose);
  const quintptr tag = TagOf(window);
  // Captures the tag rather than the pointer, since by the time destroyed fires the window is
  // being torn down.
  connect(window, &QObject::destroyed, this, [this, tag] { ChildDestroyed(tag); });
  window->showMaximized();
  const int index = FTabBar->addTab(title);
  FTabBar->setTabData(index, QVariant::fromValue<qulonglong>(tag));
  FTabBar->setCurrentIndex(index);
  FTabBar->setVisible(true);
  FMdiArea->setActiveSubWindow(window);
  return window;
}

int TMDIPager::IndexOfTag(quintptr tag) const {
  for (int i = 0; i < FTabBar->count(); ++i)
    if (FTabBar->tabData(i).toULongLong() == tag) return i;
  return -1;
}

QMdiSubWindow* TMDIPager::SubWindowOfTab(int index) const {
  if (index < 0 || index >= FTabBar->count()) return nullptr;
  const quintptr tag = FTabBar->tabData(index).toULongLong();
  for (QMdiSubWindow* window : FMdiArea->subWindowList())
    if (TagOf(window) == tag) return window;
  return nullptr;
}

void TMDIPager::ActivateTab(int index) {
  if (index < 0 || index >= FTabBar->count()) return;
  FTabBar->setCurrentIndex(index);
  if (QMdiSubWindow* window = SubWindowOfTab(index)) FMdiArea->setActiveSubWindow(window);
}

int TMDIPager::TabCount() const {
  return FTabBar->count();
}

QString TMDIPager::TabCaption(int index) const {
  return FTabBar->tabText(index);
}

QWidget* TMDIPager::ChildOfTab(int index) const {
  QMdiSubWindow* window = SubWindowOfTab(index);
  return window ? window->widget() : nullptr;
}

void TMDIPager::CloseTab(int index) {
  if (QMdiSubWindow* window = SubWindowOfTab(index)) window->close();
}

void TMDIPager::RenameTab(int index) {
  if (index < 0 || index >= FTabBar->count()) return;
  if (!FRenameDlg->Execute(FTabBar->tabText(index))) return;
  const QString name = FRenameDlg->NewName();
  if (name.trimmed().isEmpty()) return;
  FTabBar->setTabText(index, name);
  if (QMdiSubWindow* window = SubWindowOfTab(index)) {
    window->setWindowTitle(name);
    if (window->widget()) window->widget()->setWindowTitle(name);
  }
}

void TMDIPager::CloseAll() {
  // Runs from the last index down, because each freed child removes its own tab through
  // ChildDestroyed, and that leaves the lower indices valid.
  for (int i = FTabBar->count() - 1; i >= 0; --i) {
    QMdiSubWindow* window = SubWindowOfTab(i);
    if (!window) continue;
    // A closed child is freed at once, so the tabs stay in step with the windows;
    // a child that refuses to close stays.
    if (window->close()) delete window;
  }
}

void TMDIPager::ChildDestroyed(quintptr tag) {
  const int index = IndexOfTag(tag);
  if (index < 0) return;
  // Blocks currentChanged while the tab is removed, so the removal itself activates no window; the
  // choice is made explicitly below.
  const QSignalBlocker blocker(FTabBar);
  FTabBar->removeTab(index);
  if (FTabBar->count() == 0) {
    FTabBar->setVisible(false);
    return;
  }
  // With tabs 0 to 3 and tab 2 gone, tab 1 becomes active; with tab 0 gone and three left, index
  // 2, the last one, does.
  ActivateTab(index > 0 ? index - 1 : FTabBar->count() - 1);
}

bool TMDIPager::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FTabBar && event->type() == QEvent::ContextMenu) {
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    const int index = FTabBar->tabAt(menuEvent->pos());
    if (index >= 0) {
      FRightClickedIndex = index;
      ActivateTab(index);
      FMenu->popup(menuEvent->globalPos());
    }
    // The context-menu event on the strip is consumed even when it falls off every tab, so nothing
    // else receives it.
    return true;
  }
  return QObject::eventFilter(watched, event);
}
