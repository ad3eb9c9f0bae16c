#pragma once
// TDialogFactory: the main window's modal helpers — the start dialog (once per
// run when the setting asks for it, and on demand), the about box and the
// update check.
#include "ui/session/start_task_dlg.h"

class QWidget;

class TDialogFactory {
 public:
  TDialogFactory(QWidget* mainForm, TStartTaskDlg::TActions actions)
      : FMainForm(mainForm), FActions(std::move(actions)) {}

  // Shows the start dialog when the setting asks for it and it has not been
  // shown in this run.
  void ShowStartDialogOnce();
  void ShowStartDialog();
  void ShowAbout();
  void ShowUpdateCheck();
  bool StartDialogShown() const { return FStartShown; }

 private:
  QWidget* FMainForm;
  TStartTaskDlg::TActions FActions;
  bool FStartShown = false;
};
