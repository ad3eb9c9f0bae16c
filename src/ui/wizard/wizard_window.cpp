#include "ui/wizard/wizard_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/app_folders.h"
#include "ui/wizard/wizard_dlg.h"

namespace {

static_assert(TWizardWindow::kMinimumWidth == TWizardDlg::kClientWidth &&
                  TWizardWindow::kMinimumHeight == TWizardDlg::kClientHeight,
              "the window's smallest size is its pages' designed size");

const QString kWizardGeometry = QStringLiteral("WizardGeometry");
QPointer<TWizardWindow> gShown;

// A window the wizard leaves alone: menus, tool tips and the like.
bool IsTransient(const QWidget* window) {
  switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
      return true;
    default:
      return false;
  }
}

// The first control of the page that takes the focus from the Tab key.
QWidget* FirstTabStop(QWidget* page) {
  for (QWidget* each = page->nextInFocusChain(); each && each != page;
       each = each->nextInFocusChain())
    if (page->isAncestorOf(each) && (each->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
        each->isVisibleTo(page) && each->isEnabled() && !each->focusProxy())
      return each;
  return nullptr;
}

}  // namespace

TWizardWindow::TWizardWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("WizardWindow"));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kMinimumWidth, kMinimumHeight);
  setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPages = new QStackedWidget(this);
  FPages->setObjectName(QStringLiteral("pgsPages"));
  layout->addWidget(FPages);
}

TWizardWindow::~TWizardWindow() {
  EnableOthers();
}

void TWizardWindow::AddPage(TWizardDlg* page) {
  FPages->addWidget(page);
}

void TWizardWindow::ShowPage(TWizardDlg* page) {
  FPages->setCurrentWidget(page);
  // A page closed before (Cancel) was hidden by its close.
  page->show();
  setWindowTitle(page->windowTitle());
  if (!isVisible()) return;
  QWidget* focus = page->focusWidget();
  if (!focus || !focus->isVisibleTo(page) || !focus->isEnabled()) focus = FirstTabStop(page);
  if (focus) focus->setFocus(Qt::TabFocusReason);
}

TWizardDlg* TWizardWindow::CurrentPage() const {
  return qobject_cast<TWizardDlg*>(FPages->currentWidget());
}

void TWizardWindow::Open(QWidget* owner) {
  if (owner) owner = owner->window();
  if (owner != this && parentWidget() != owner) setParent(owner, windowFlags());
  // Another dialog running modally would block a window that is not modal.
  setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
  if (!restoreGeometry(RememberedGeometry())) resize(kMinimumWidth, kMinimumHeight);

  // The other windows cannot be used meanwhile, yet they still get their close
  // boxes (a window blocked by a modal one would not).
  EnableOthers();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == this || !window->isVisible() || !window->isEnabled() || IsTransient(window))
      continue;
    window->setEnabled(false);
    FDisabled.append(window);
  }
  // A window stays enabled when its owner is disabled only if told so.
  setEnabled(true);
  gShown = this;
  show();
  raise();
  activateWindow();
  if (TWizardDlg* page = CurrentPage()) ShowPage(page);
}

void TWizardWindow::Finish() {
  hide();
  EnableOthers();
  if (gShown == this) gShown = nullptr;
}

TWizardWindow* TWizardWindow::Shown() {
  return gShown.data();
}

void TWizardWindow::EnableOthers() {
  for (const QPointer<QWidget>& window : std::exchange(FDisabled, {}))
    if (window) window->setEnabled(true);
}

QByteArray TWizardWindow::RememberedGeometry() {
  return QSettings(kSettingsOrganization, kSettingsApplication)
      .value(kWizardGeometry)
      .toByteArray();
}

void TWizardWindow::Remember() {
  QSettings(kSettingsOrganization, kSettingsApplication).setValue(kWizardGeometry, saveGeometry());
}

void TWizardWindow::reject() {
  close();
}

void TWizardWindow::closeEvent(QCloseEvent* event) {
  TWizardDlg* page = CurrentPage();
  if (page && page->isVisible() && !page->close()) {
    event->ignore();
    return;
  }
  event->accept();
}

void TWizardWindow::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) Remember();
  QDialog::hideEvent(event);
}
