#pragma once
// The pages of the export wizards. The pages of a wizard are stacked in its one
// window (TWizardWindow); every page has the same layout, at least 624 × 442
// and growing with the window: the 137-wide step list on the left, the page's
// work area on the right and a bottom bar with "< &Back", "&Next >" (the
// default button, pressed by Enter) and Cancel (Escape). The caption (shown by
// the window) is the name of the page's step. A page shown by itself is a
// dialog window of that layout.
//
// A page only reports: Next calls OnNext, Back calls OnBack, Cancel closes the
// page, and closing the page by any means calls OnClose. The wizard
// (TConvertWizard) fills these slots and decides what happens.
//
// TSummaryDlg adds ShowSession; TConvertDlg, the base of the Convert pages,
// replaces Next and Cancel by Stop, Close, Save Session and View with the event
// slots OnStop, OnSaveSession, OnCloseQuery and OnView, and BeforeConvert /
// AfterConvert that switch the buttons for the length of a run.
#include <QDialog>
#include <QPushButton>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class TConvertSession;
class TWizardStepPanel;

class TWizardDlg : public QDialog {
  Q_OBJECT
 public:
  using TPageEvent = std::function<void(TWizardDlg* sender)>;

  static constexpr int kClientWidth = 624;
  static constexpr int kClientHeight = 442;

  explicit TWizardDlg(QWidget* parent = nullptr);

  TPageEvent OnBack;
  TPageEvent OnNext;
  TPageEvent OnClose;

  TWizardStepPanel* StepPanel() const { return FStepPanel; }
  QPushButton* BackButton() const { return FBack; }
  QPushButton* NextButton() const { return FNext; }
  QPushButton* CancelButton() const { return FCancel; }
  // The layout of the work area, for the page's controls.
  QVBoxLayout* WorkLayout() const { return FWorkLayout; }
  QHBoxLayout* ButtonBar() const { return FButtonBar; }

  // Cancel and the Escape key close the page (so OnClose runs).
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A caption label in the style of the pages' headings.
  QWidget* NewHeading(const QString& text, const QString& name = QString());

 private:
  TWizardStepPanel* FStepPanel;
  QVBoxLayout* FWorkLayout;
  QHBoxLayout* FButtonBar;
  QPushButton* FBack;
  QPushButton* FNext;
  QPushButton* FCancel;

 protected:
  // The gap before Cancel in the button bar.
  QSpacerItem* FCancelGap;
};

class TSummaryDlg : public TWizardDlg {
  Q_OBJECT
 public:
  using TWizardDlg::TWizardDlg;
  // Fills the summary with the session's summary text.
  virtual void ShowSession(TConvertSession& session) = 0;
};

class TConvertDlg : public TWizardDlg {
  Q_OBJECT
 public:
  using TCloseQuery = std::function<void(TWizardDlg* sender, bool& canClose)>;

  explicit TConvertDlg(QWidget* parent = nullptr);

  TPageEvent OnStop;
  TPageEvent OnSaveSession;
  TCloseQuery OnCloseQuery;
  TPageEvent OnView;

  // Back, Close, Save Session and View off; Stop on.
  virtual void BeforeConvert();
  // Back, Close, Save Session and View on; Stop off.
  virtual void AfterConvert();
  bool IsBusy() const { return FBusy; }
  // The page whose run is in progress, if any.
  static TConvertDlg* Running();
  // Stop, and once the run has ended close the page (so the wizard) and
  // then call `afterwards`.
  void StopThenClose(std::function<void()> afterwards);

  QPushButton* StopButton() const { return FStop; }
  QPushButton* CloseButton() const { return FClose; }
  QPushButton* SaveSessionButton() const { return FSaveSession; }
  QPushButton* ViewButton() const { return FView; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void StopClick();
  void CloseClick();

  QPushButton* FStop;
  QPushButton* FClose;
  QPushButton* FSaveSession;
  QPushButton* FView;
  bool FBusy = false;
  bool FCloseAfterRun = false;
  std::function<void()> FAfterRun;
};
