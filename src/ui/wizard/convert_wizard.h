#pragma once
// The export wizards: pages in one window, walked with Next and Back, ending
// in the Convert page that runs the export. One wizard class per session
// shape, chosen by the session object factory's NewWizard:
//   T1To1Wizard  "Source" → "Target" → "Summary" → "Convert"
//   TNTo1Wizard  "Open Source" → "Target" → "Summary" → "Convert"
//   TNToNWizard  "Open Source" → "Target" → "Map" → "Summary" → "Convert"
//
// A wizard owns its session, its UI package, its view configuration and its
// pages. Construct (called by the factory's constructor right after the
// object is made) builds them in the designed order: pages, page events, UI
// package bound to its pages, session, view configuration, step lists.
//
// The pages live in one window (TWizardWindow), a stack showing one page at a
// time. ShowFirstPage opens the window on the first page and returns when the
// wizard has been closed; LoadSession loads a session file and opens it on the
// Summary page instead. The main window cannot be used meanwhile. Closing any
// page (or the window) closes them all and ends the run.
#include <QList>
#include <QPair>
#include <QPointer>
#include <memory>
#include <vector>

#include "base/object.h"
#include "ui/main/export_launcher.h"

class QEventLoop;
class TConvertTypeOptions;
class TConvertSession;
class TConvertUIPackage;
class TConvertSessionViewConfiguration;
class TWizardDlg;
class TSummaryDlg;
class TConvertDlg;
class TWizardWindow;

class TConvertWizard : public TObject, public IExportWizard {
 public:
  explicit TConvertWizard(TConvertTypeOptions& convertType);
  ~TConvertWizard() override;

  // Builds everything; raises when a page, a package or a control is missing.
  void Construct();

  int ShowFirstPage() override;
  void LoadSession(const QString& fileName) override;
  void ChooseSource(const QString& name, bool isView) override;
  void SetOwnerWindow(QWidget* window) override { FOwner = window; }

  TConvertSession& Session() const { return *FSession; }
  TConvertSessionViewConfiguration& ViewConfiguration() const { return *FViewConfiguration; }
  TConvertUIPackage& UIPackage() const { return *FUIPackage; }
  const QList<QPair<QString, QString>>& StepCaptions() const { return FStepCaptions; }
  QList<TWizardDlg*> Pages() const;
  TWizardDlg* DestPage() const { return FDestPage; }
  TSummaryDlg* SummaryPage() const { return FSummaryPage; }
  TConvertDlg* ConvertPage() const { return FConvertPage; }
  // The window the pages are shown in.
  TWizardWindow* Window() const { return FWindow.get(); }
  // The page currently shown; null when none is.
  TWizardDlg* CurrentPage() const;
  bool IsRunning() const { return FModalLoop != nullptr; }

 protected:
  virtual void CreateSourcePages() = 0;
  virtual void CreateMapPage() {}
  virtual void SetStepCaptions() = 0;
  virtual void BindPages() = 0;
  virtual void InitSession() {}
  virtual void ConfigUIPackage() {}
  virtual void DestNext(TWizardDlg* sender);
  virtual void ShowLoadedSession();

  // A kind whose name contains "Set".
  static bool IsSetKindName(const QString& kind);

  // Appends a page made by the factory's page lookup.
  TWizardDlg* AddPage(const QString& itemType, const QString& pageKind);
  TWizardDlg* AddPage(TWizardDlg* page);
  void GoTo(TWizardDlg* from, TWizardDlg* to);
  void GoToSummary(TWizardDlg* from);
  void AddStep(const QString& name, const QString& comment);
  // The steps every shape ends with: "Summary" and "Convert".
  void AddClosingSteps();
  // Binds the parts every kind shares: target and column map on the target
  // page, rows, run settings (and the preview, when the kind has it) on the
  // Summary page, the run on the Convert page.
  void BindSharedPages(bool withPreview);

  void SourceNext(TWizardDlg* sender);
  void SourceSetNext(TWizardDlg* sender);
  void MapNext(TWizardDlg* sender);
  void SummaryNext(TWizardDlg* sender);
  void GoBack(TWizardDlg* sender);
  void CloseAll(TWizardDlg* sender);
  void Stop();
  void SaveSession();
  void CloseQuery(bool& canClose);
  void ViewOutput();
  int RunModal(TWizardDlg* page);

  bool FClosing = false;
  TConvertTypeOptions& FConvertTypeOptions;
  std::unique_ptr<TConvertSession> FSession;
  // The pages' parent: declared before them, so freed after them.
  std::unique_ptr<TWizardWindow> FWindow;
  QPointer<QWidget> FOwner;
  std::vector<std::unique_ptr<TWizardDlg>> FPages;
  std::unique_ptr<TConvertUIPackage> FUIPackage;
  std::unique_ptr<TConvertSessionViewConfiguration> FViewConfiguration;
  QList<QPair<QString, QString>> FStepCaptions;
  TWizardDlg* FDestPage = nullptr;
  TSummaryDlg* FSummaryPage = nullptr;
  TConvertDlg* FConvertPage = nullptr;
  TWizardDlg* FItemMapPage = nullptr;
  QEventLoop* FModalLoop = nullptr;
};

class T1To1Wizard : public TConvertWizard {
 public:
  using TConvertWizard::TConvertWizard;
  TWizardDlg* SourcePage() const { return FSourcePage; }

 protected:
  void CreateSourcePages() override;
  void SetStepCaptions() override;
  void BindPages() override;

  TWizardDlg* FSourcePage = nullptr;
};

class TNTo1Wizard : public TConvertWizard {
 public:
  using TConvertWizard::TConvertWizard;
  TWizardDlg* SourceSetPage() const { return FSourceSetPage; }

 protected:
  void CreateSourcePages() override;
  void SetStepCaptions() override;
  void BindPages() override;
  void InitSession() override;
  // Finds the source set page's controls (the choice package of the source area).
  void BindSourceSetPage();

  TWizardDlg* FSourceSetPage = nullptr;
};

class TNToNWizard : public TNTo1Wizard {
 public:
  using TNTo1Wizard::TNTo1Wizard;
  TWizardDlg* ItemMapPage() const { return FItemMapPage; }

 protected:
  void CreateMapPage() override;
  void SetStepCaptions() override;
  void BindPages() override;
  void InitSession() override {}
  void ConfigUIPackage() override;
  void DestNext(TWizardDlg* sender) override;
};

// Registers the three wizard classes with the session object factory's
// constructors (ui start-up).
void RegisterWizardClasses();
