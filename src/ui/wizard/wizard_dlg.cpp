/*
 * Builds the layout shared by all wizard pages and the Convert page's button set. The TWizardDlg
 * constructor stacks the step panel, the work area, a separator and the button bar; its buttons
 * only forward to the OnBack and OnNext slots. Cancel, Escape and close all end in closeEvent,
 * which calls OnClose. TConvertDlg swaps the buttons, brackets each run with BeforeConvert and
 * AfterConvert, and records the running page in gRunning. While a run is busy it refuses to close
 * and offers StopThenClose, which closes the page only after AfterConvert.
 */
#include "ui/wizard/wizard_dlg.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "ui/framework/user_dialogs.h"
#include "ui/wizard/step_panel.h"

namespace {

// With auto-default off, only the button marked default (Next, or Close on the Convert page)
// answers Enter, not whichever button has the focus.
QPushButton* NewButton(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  button->setMinimumWidth(84);
  return button;
}

}  // namespace

TWizardDlg::TWizardDlg(QWidget* parent) : QDialog(parent) {
  // At least the designed size; hosted in the wizard's window, a page fills it.
  setMinimumSize(kClientWidth, kClientHeight);
  resize(kClientWidth, kClientHeight);
  setSizeGripEnabled(false);

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FStepPanel = new TWizardStepPanel(this);
  outer->addWidget(FStepPanel);

  auto* right = new QVBoxLayout();
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  outer->addLayout(right, 1);

  auto* work = new QWidget(this);
  work->setObjectName(QStringLiteral("pnlWork"));
  FWorkLayout = new QVBoxLayout(work);
  FWorkLayout->setContentsMargins(14, 12, 14, 8);
  FWorkLayout->setSpacing(6);
  right->addWidget(work, 1);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  right->addWidget(line);

  FButtonBar = new QHBoxLayout();
  FButtonBar->setContentsMargins(14, 8, 14, 10);
  FButtonBar->setSpacing(8);
  // The stretch comes first, so every button is pushed to the right end of the bar.
  FButtonBar->addStretch(1);
  right->addLayout(FButtonBar);

  FBack = NewButton(QStringLiteral("btnBack"), QStringLiteral("< &Back"), this);
  FNext = NewButton(QStringLiteral("btnNext"), QStringLiteral("&Next >"), this);
  FCancel = NewButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
  FNext->setDefault(true);
  FButtonBar->addWidget(FBack);
  FButtonBar->addWidget(FNext);
  FCancelGap = new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  FButtonBar->addItem(FCancelGap);
  FButtonBar->addWidget(FCancel);

  // While a slot is empty, its button does nothing.
  connect(FBack, &QPushButton::clicked, this, [this] {
    if (OnBack) OnBack(this);
  });
  connect(FNext, &QPushButton::clicked, this, [this] {
    if (OnNext) OnNext(this);
  });
  connect(FCancel, &QPushButton::clicked, this, [this] { close(); });
}

// Escape goes through close rather than QDialog::reject, so closeEvent and OnClose run the same
// way as for Cancel.
void TWizardDlg::reject() {
  close();
}

void TWizardDlg::closeEvent(QCloseEvent* event) {
  event->accept();
  if (OnClose) OnClose(this);
}

QWidget* TWizardDlg::NewHeading(const QString& text, const QString& name) {
  auto* label = new QLabel(text, this);
  if (!name.isEmpty()) label->setObjectName(name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

TConvertDlg::TConvertDlg(QWidget* parent) : TWizardDlg(parent) {
  NextButton()->hide();
  CancelButton()->hide();
  QHBoxLayout* bar = ButtonBar();
  // Without Next and Cancel, the gap between them would only take room from
  // the page's five buttons.
  bar->removeItem(FCancelGap);
  // removeItem hands ownership of the spacer to the caller, so it is deleted here and the pointer
  // is nulled.
  delete FCancelGap;
  FCancelGap = nullptr;
  FStop = NewButton(QStringLiteral("btnStop"), QStringLiteral("&Stop"), this);
  FClose = NewButton(QStringLiteral("btnClose"), QStringLiteral("&Close"), this);
  FClose->setToolTip(QStringLiteral("Close wizard and see import results"));
  FSaveSession = NewButton(QStringLiteral("btnSaveSession"), QStringLiteral("Save S&ession"), this);
  FView = NewButton(QStringLiteral("btnView"), QStringLiteral("&View"), this);
  bar->addWidget(FStop);
  bar->addWidget(FClose);
  bar->addWidget(FSaveSession);
  bar->addWidget(FView);
  // Enter closes the page once the run is over; Escape does too (reject).
  FClose->setDefault(true);
  FStop->setEnabled(false);
  FView->setEnabled(false);

  connect(FStop, &QPushButton::clicked, this, [this] { StopClick(); });
  connect(FClose, &QPushButton::clicked, this, [this] { CloseClick(); });
  connect(FSaveSession, &QPushButton::clicked, this, [this] {
    if (OnSaveSession) OnSaveSession(this);
  });
  connect(FView, &QPushButton::clicked, this, [this] {
    if (OnView) OnView(this);
  });
}

namespace {
// A QPointer, so Running returns null once the page has been destroyed.
QPointer<TConvertDlg> gRunning;
}  // namespace

TConvertDlg* TConvertDlg::Running() {
  return gRunning.data();
}

void TConvertDlg::StopThenClose(std::function<void()> afterwards) {
  FCloseAfterRun = true;
  FAfterRun = std::move(afterwards);
  StopClick();
}

void TConvertDlg::BeforeConvert() {
  gRunning = this;
  FBusy = true;
  BackButton()->setEnabled(false);
  FClose->setEnabled(false);
  FSaveSession->setEnabled(false);
  FView->setEnabled(false);
  FStop->setEnabled(true);
}

void TConvertDlg::AfterConvert() {
  // The pointer is cleared only if it still names this page, so another page's run stays recorded.
  if (gRunning == this) gRunning = nullptr;
  if (FCloseAfterRun) {
    FCloseAfterRun = false;
    // The close is deferred until AfterConvert has returned, when FBusy is already false, so
    // closeEvent lets it through. std::exchange empties FAfterRun, so a later run cannot call it
    // again.
    QTimer::singleShot(0, this, [this, afterwards = std::exchange(FAfterRun, {})] {
      close();
      if (afterwards) afterwards();
    });
  }
  FBusy = false;
  BackButton()->setEnabled(true);
  FClose->setEnabled(true);
  FSaveSession->setEnabled(true);
  FView->setEnabled(true);
  FStop->setEnabled(false);
}

void TConvertDlg::StopClick() {
  // The run says "Stopped" itself, in the Output and the log.
  if (OnStop) OnStop(this);
  // Close is enabled at once, before the run has ended; while FBusy is still set, a close goes to
  // closeEvent's busy branch.
  FClose->setEnabled(true);
}

void TConvertDlg::CloseClick() {
  bool canClose = true;
  // The slot can set canClose to false to keep the page open; without a slot, the page closes.
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (canClose) close();
}

void TConvertDlg::closeEvent(QCloseEvent* event) {
  // A run in progress keeps its page unless the user has it stopped first.
  if (FBusy) {
    event->ignore();
    // Once StopThenClose is pending, the question is not asked again; a Yes stops the run, and
    // AfterConvert then closes the page.
    if (!FCloseAfterRun &&
        TUserDialogs::ConfirmYesNo(QStringLiteral("An export is running.\nStop it and close?")))
      StopThenClose(nullptr);
    return;
  }
  TWizardDlg::closeEvent(event);
}
