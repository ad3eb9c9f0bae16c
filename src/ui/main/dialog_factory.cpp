/*
 * Runs the main window's modal dialogs on the stack, each over FMainForm. FStartShown records that
 * the start dialog has opened in this run, and ShowStartDialogOnce checks it.
 */
#include "ui/main/dialog_factory.h"

#include "app/app_settings.h"
#include "ui/periphery/about_box.h"
#include "ui/periphery/update_check_dlg.h"

void TDialogFactory::ShowStartDialogOnce() {
  if (FStartShown || !TAppSettings::ShowLaunch()) return;
  ShowStartDialog();
}

void TDialogFactory::ShowStartDialog() {
  FStartShown = true;
  TStartTaskDlg dialog(FActions, FMainForm);
  dialog.Execute();
}

void TDialogFactory::ShowAbout() {
  TAboutBox box(FMainForm);
  box.exec();
}

void TDialogFactory::ShowUpdateCheck() {
  TUpdateCheckDlg dialog(FMainForm);
  dialog.exec();
}
