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

TExceptionReportDlg::TExceptionReportDlg(const QString& message, QWidget* parent)
    : QDialog(parent), FMessage(message) {
  setObjectName(QStringLiteral("ExceptionReportDlg"));
  setWindowTitle(QStringLiteral("Tarvelo - Error"));
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
  icon->setAlignment(Qt::AlignTop);
  auto* heading = new QLabel(QStringLiteral("An error occurred:"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  lblMessage = new QLabel(message, this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* column = new QVBoxLayout;
  column->addWidget(heading);
  column->addWidget(lblMessage);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(8);
  top->addLayout(column, 1);
  auto* logLabel = new QLabel(QStringLiteral("Debug log:"), this);
  memLog = new QPlainTextEdit(this);
  memLog->setObjectName(QStringLiteral("memLog"));
  memLog->setReadOnly(true);
  memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  memLog->setFont(mono);
  memLog->setPlainText(TDebugHelper::GetLog());
  memLog->verticalScrollBar()->setValue(memLog->verticalScrollBar()->maximum());
  auto* buttons = new QDialogButtonBox(this);
  btnCopy = buttons->addButton(QStringLiteral("Copy to clipboard"), QDialogButtonBox::ActionRole);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setDefault(true);
  connect(btnCopy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(ReportText()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(6);
  layout->addWidget(logLabel);
  layout->addWidget(memLog, 1);
  layout->addWidget(buttons);
  resize(620, 420);
}

QString TExceptionReportDlg::ReportText() const {
  QString system;
  if (TApp::HasInstance()) system = TApp::GetInstance().GetSystemInfo();
  return QStringLiteral("Tarvelo ") + ProgramInfo::Version() + QStringLiteral(" (build ") +
         ProgramInfo::BuildText() + QStringLiteral(")\n\n") + FMessage +
         (system.isEmpty() ? QString() : QStringLiteral("\n\n") + system) + QStringLiteral("\n\n") +
         memLog->toPlainText();
}
