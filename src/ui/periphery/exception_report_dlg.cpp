/*
 * Shows an error message beside an icon, with a Details toggle that unfolds a read-only copy of
 * the debug log, a button that copies a combined report to the clipboard, and Close. The
 * constructor builds all the widgets and then folds the dialog through ShowDetails(false).
 * ReportText joins the version, the message, any system information and the log view's text.
 */
#include "ui/periphery/exception_report_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/app.h"
#include "logging/debug_helper.h"
#include "ui/periphery/program_info.h"

namespace {
// The message label's minimum width is 100 pixels below this, which is 420, leaving room for the
// icon and the margins.
constexpr int kFoldedWidth = 520;
constexpr int kUnfoldedHeight = 440;
}  // namespace

TExceptionReportDlg::TExceptionReportDlg(const QString& message, QWidget* parent)
    : QDialog(parent), FMessage(message) {
  setObjectName(QStringLiteral("ExceptionReportDlg"));
  setWindowTitle(QStringLiteral("Tarvelo - Error"));
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
  icon->setAlignment(Qt::AlignTop);
  lblMessage = new QLabel(message, this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  // In plain text format, markup-like characters in an error message are shown as they are, not
  // rendered.
  lblMessage->setTextFormat(Qt::PlainText);
  lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblMessage->setMinimumWidth(kFoldedWidth - 100);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(10);
  top->addWidget(lblMessage, 1);
  memLog = new QPlainTextEdit(this);
  memLog->setObjectName(QStringLiteral("memLog"));
  memLog->setReadOnly(true);
  memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  memLog->setFont(mono);
  memLog->setPlainText(TDebugHelper::GetLog());
  // Scrolls to the end so the newest log entries are in view when Details is opened.
  memLog->verticalScrollBar()->setValue(memLog->verticalScrollBar()->maximum());
  auto* buttons = new QDialogButtonBox(this);
  btnDetails = buttons->addButton(QStringLiteral("&Details"), QDialogButtonBox::ActionRole);
  btnDetails->setObjectName(QStringLiteral("btnDetails"));
  btnDetails->setCheckable(true);
  btnCopy = buttons->addButton(QStringLiteral("Co&py to clipboard"), QDialogButtonBox::ActionRole);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setText(QStringLiteral("&Close"));
  close->setDefault(true);
  connect(btnDetails, &QPushButton::toggled, this, [this](bool show) { ShowDetails(show); });
  connect(btnCopy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(ReportText()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // The log comes last, under the buttons, and takes all spare height (stretch 1) while it is
  // visible.
  layout->addWidget(memLog, 1);
  ShowDetails(false);
}

void TExceptionReportDlg::ShowDetails(bool show) {
  memLog->setVisible(show);
  if (show) {
    memLog->verticalScrollBar()->setValue(memLog->verticalScrollBar()->maximum());
    // Unfolding only ever grows the dialog, to at least 680 by 440, so a size the user has already
    // enlarged is kept.
    resize(qMax(width(), 680), qMax(height(), kUnfoldedHeight));
  } else {
    // Folded: as small as the reason and the buttons allow.
    setMinimumSize(0, 0);
    resize(kFoldedWidth, 0);
    adjustSize();
  }
}

QString TExceptionReportDlg::ReportText() const {
  QString system;
  // System information is added only when the application object exists and returns non-empty
  // text; otherwise the report holds the version, the message and the log.
  if (TApp::HasInstance()) system = TApp::GetInstance().GetSystemInfo();
  return QStringLiteral("Tarvelo ") + ProgramInfo::Version() + QStringLiteral(" (build ") +
         ProgramInfo::BuildText() + QStringLiteral(")\n\n") + FMessage +
         (system.isEmpty() ? QString() : QStringLiteral("\n\n") + system) + QStringLiteral("\n\n") +
         memLog->toPlainText();
}
