#pragma once
// TStartTaskDlg: "Start a task - Tarvelo". "New Export Task" offers the four
// new exports; "Open Saved Session" offers the four session kinds, each with a
// "..." button whose menu lists the kind's recent session files. Every choice
// closes the dialog and then hands over to the main window (callbacks). "Do not show
// on start" is the application setting NotShowLaunch, stored at once.
#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

class TStartTaskDlg : public QDialog {
  Q_OBJECT
 public:
  struct TActions {
    std::function<void(const QString& convertType)> NewExport;
    std::function<void(const QString& convertType)> OpenSession;  // with a file dialog
    std::function<void(const QString& convertType, const QString& fileName)> OpenSessionFile;
  };

  TStartTaskDlg(TActions actions, QWidget* parent = nullptr);

  // Shows the dialog modally, then runs the task chosen in it (if any), so a
  // wizard opens after the dialog has closed.
  void Execute();

  // The choices, by the index of the kind in ExportKinds().
  void NewExportClick(int kind);
  void OpenSessionClick(int kind);
  void RecentSessionClick(int kind, const QString& fileName);

  QList<QLabel*> lblNewExport;
  QList<QLabel*> lblOpenSession;
  QList<QToolButton*> btnRecent;
  QList<QMenu*> pmRecent;
  QCheckBox* chkNotShow = nullptr;
  QPushButton* btnClose = nullptr;

 private:
  TActions FActions;
  std::function<void()> FChosen;
};
