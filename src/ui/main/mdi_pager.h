#pragma once
// TMDIPager: the tab strip above the MDI area of the main window. One tab per
// child window, tagged with the child's id; choosing a tab brings its child
// forward; right-clicking selects the tab under the mouse and opens "Close" /
// "Rename" (TTabRenameDlg). When a child closes, its tab goes, the tab before
// it becomes active (the last tab when the first one went), and the strip hides
// when no tab is left.
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QWidget;
class TTabRenameDlg;

class TMDIPager : public QObject {
  Q_OBJECT
 public:
  TMDIPager(QWidget* mainForm, QMdiArea* mdiArea, QTabBar* tabBar);
  ~TMDIPager() override;

  // Makes the form an MDI child shown maximised, with a tab of that title.
  QMdiSubWindow* AddChild(QWidget* form, const QString& title);
  void ActivateTab(int index);
  int TabCount() const;
  QString TabCaption(int index) const;
  QWidget* ChildOfTab(int index) const;  // the form, not its frame
  // Closes every child, last first.
  void CloseAll();

  // What the tab menu does for a tab.
  void CloseTab(int index);
  // "Rename Tab Name"; a blank new name changes nothing.
  void RenameTab(int index);

  QMenu* TabMenu() const { return FMenu; }
  TTabRenameDlg* RenameDlg() const { return FRenameDlg; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int IndexOfTag(quintptr tag) const;
  QMdiSubWindow* SubWindowOfTab(int index) const;
  void ChildDestroyed(quintptr tag);

  QWidget* FMainForm;
  QMdiArea* FMdiArea;
  QTabBar* FTabBar;
  QMenu* FMenu;
  TTabRenameDlg* FRenameDlg;
  int FRightClickedIndex = -1;
};
