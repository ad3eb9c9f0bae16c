#pragma once
// The one window of an export wizard: its pages (TWizardDlg) stacked in one
// resizable window, the shown page filling it (the page's step list on the
// left, its work area and button bar on the right). The window is at least
// 624 × 442; every page's layout grows with it. Its size and position are kept
// in the program's settings (organization "Corvanta", application "Tarvelo",
// value "WizardGeometry") when it is hidden, and a wizard opened later starts
// at them. The caption is the shown page's caption.
//
// Open and Finish frame a run: while it is open, every other window of the
// program is disabled (the main window cannot be used during the wizard), yet
// it still receives its close box, so the main window can ask about a running
// export. Opened while another dialog is modal, the window is modal itself.
//
// Closing the window closes its shown page, which decides (a Convert page with
// a run in progress asks first).
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>

class QStackedWidget;
class TWizardDlg;

class TWizardWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinimumWidth = 624;
  static constexpr int kMinimumHeight = 442;

  explicit TWizardWindow(QWidget* parent = nullptr);
  ~TWizardWindow() override;

  // Stacks the page (the window becomes its parent).
  void AddPage(TWizardDlg* page);
  // Shows the page in the window, with its caption and the focus in it.
  void ShowPage(TWizardDlg* page);
  // The page on top of the stack; null when there is none.
  TWizardDlg* CurrentPage() const;
  QStackedWidget* PageArea() const { return FPages; }

  // Shows the window over `owner` (may be null) at the remembered geometry
  // and disables the program's other windows.
  void Open(QWidget* owner);
  // Hides the window (remembering its geometry) and enables what Open disabled.
  void Finish();
  // The wizard window that is open, if any.
  static TWizardWindow* Shown();

  // The geometry kept in the settings; empty when none is.
  static QByteArray RememberedGeometry();

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Remember();
  void EnableOthers();

  QStackedWidget* FPages;
  QList<QPointer<QWidget>> FDisabled;
};
