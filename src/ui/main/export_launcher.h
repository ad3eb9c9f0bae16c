#pragma once
// Starting an export wizard from the main window or the start dialog. The
// wizard comes from the session object factory's NewWizard for the kind's
// convert type and is run, then freed:
//   new export    — from its first page;
//   open session  — LoadSession(file), which opens it on its Summary page.
// What the main window needs of a wizard is IExportWizard; a wizard object
// without it, or a build without wizards, raises
// "The export wizard can not be started: " + the reason.
#include <QString>

class QWidget;

class IExportWizard {
 public:
  virtual ~IExportWizard() = default;
  // Shows the first page modally; returns when the wizard has been closed.
  virtual int ShowFirstPage() = 0;
  // Loads the session file and shows the Summary page modally.
  virtual void LoadSession(const QString& fileName) = 0;
  // Before ShowFirstPage: the first page starts with this table (or view) of
  // the current schema chosen, as the user would choose it; nothing when the
  // page chooses no tables or does not list it.
  virtual void ChooseSource(const QString& name, bool isView) {}
  // Before the wizard is shown: the window it is shown over, which cannot be
  // used until the wizard has been closed.
  virtual void SetOwnerWindow(QWidget* window) {}
};

namespace ExportLauncher {

// `table` (a view when `isView`): the object the export was started on, chosen
// on the first page; empty for none.
void NewExport(const QString& convertType, QWidget* mainWindow, const QString& table = QString(),
               bool isView = false);
void OpenSession(const QString& convertType, const QString& fileName, QWidget* mainWindow);

}  // namespace ExportLauncher
