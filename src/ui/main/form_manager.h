#pragma once
// The form managers of the main window: who opens child windows and the
// modal windows the main window starts.
//   TFormManager          base; the main window it works for
//   TMDIFormManager       owns the tab strip controller (TMDIPager): activate a
//                         tab by index, tab count, close every child
//   TConvertFormManager   the log viewer (TLogViewerForm) and the Task Scheduler
//                         window (TTaskListForm), both modal
//   TDBConvertFormManager SQL windows (TSqlForm): new (" Query"), from a file
//                         (" " + file name), and on a statement (" " + statement)
// A child window that cannot be created shows a box titled "System Error" that
// asks for a report of the failure (the program has no support address yet).
#include <QString>
#include <memory>

class QMdiArea;
class QTabBar;
class QWidget;
class TDBObjectFactory;
class TMDIPager;
class TSqlForm;

class TFormManager {
 public:
  explicit TFormManager(QWidget* mainForm) : FMainForm(mainForm) {}
  virtual ~TFormManager() = default;
  QWidget* MainForm() const { return FMainForm; }

 protected:
  QWidget* FMainForm;
};

class TMDIFormManager : public TFormManager {
 public:
  TMDIFormManager(QWidget* mainForm, QMdiArea* mdiArea, QTabBar* tabBar);
  ~TMDIFormManager() override;
  void ActivateTab(int index);
  int TabCount() const;
  void CloseAll();
  TMDIPager& Pager() const { return *FPager; }

 protected:
  // Adds a made form as a child; a failed creation shows the "System Error" box.
  template <class Make>
  QWidget* OpenChild(const QString& title, Make make);

  TMDIPager* FPager;  // a QObject child of the main form
};

class TConvertFormManager : public TMDIFormManager {
 public:
  using TMDIFormManager::TMDIFormManager;
  void ShowLogViewer();
  void ShowTaskScheduler();
};

class TDBConvertFormManager : public TConvertFormManager {
 public:
  using TConvertFormManager::TConvertFormManager;
  TSqlForm* NewSqlForm(TDBObjectFactory& factory);
  // A SQL window holding the file's text (the file is not run).
  TSqlForm* OpenSqlFile(TDBObjectFactory& factory, const QString& fileName);
  // A SQL window that runs the statement at once.
  TSqlForm* OpenSqlStatement(TDBObjectFactory& factory, const QString& sql);
};

// The text of the "System Error" box.
QString SystemErrorText(const QString& message);

// TWorkspace: holds the main window's form manager; no behaviour of its own.
class TWorkspace {
 public:
  explicit TWorkspace(TDBConvertFormManager* manager) : FFormManager(manager) {}
  TDBConvertFormManager* FormManager() const { return FFormManager; }

 private:
  TDBConvertFormManager* FFormManager;
};
