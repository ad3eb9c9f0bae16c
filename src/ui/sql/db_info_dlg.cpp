/*
 * Shows the source database information that the application reports, in a read-only text page
 * with Copy and Close buttons. The text is reloaded on every show, so it reflects what the
 * application reports at that moment. Copy works through a hidden second editor.
 */
#include "ui/sql/db_info_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/db_convert_app.h"

TDBInfoDlg::TDBInfoDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DBInfoDlg"));
  setWindowTitle(QStringLiteral("Database Information"));
  // Setting the flags replaces the defaults, so the window gets only the dialog type and the
  // fixed-size hint.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  pgcInfo = new QTabWidget(this);
  pgcInfo->setObjectName(QStringLiteral("pgcInfo"));
  auto* page = new QWidget(pgcInfo);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(4, 4, 4, 4);
  memInfo = new QPlainTextEdit(page);
  memInfo->setObjectName(QStringLiteral("memInfo"));
  memInfo->setReadOnly(true);
  memInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // This hidden editor is used only by Copy.
  memHide = new QPlainTextEdit(page);
  memHide->setObjectName(QStringLiteral("memHide"));
  memHide->hide();
  pageLayout->addWidget(memInfo);
  pgcInfo->addTab(page, QStringLiteral(" &Info"));
  layout->addWidget(pgcInfo, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  btnClose = new QPushButton(QStringLiteral("C&lose"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(btnCopy);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  resize(480, 320);
}

void TDBInfoDlg::FillInfo() {
  memInfo->clear();
  const QString info = TDBConvertApp::GetInstance().GetSourceDBInfo();
  // With no information, the page stays empty after the clear above.
  if (info.isEmpty()) return;
  QString text = QStringLiteral("[Source DB]\n") + info;
  // CR LF pairs are reduced to LF, so each line ends with a single break in the editor.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memInfo->setPlainText(text + QStringLiteral("\n"));
}

// The text is copied from the hidden editor, so selecting all of it leaves the visible editor's
// selection and cursor as the user left them.
void TDBInfoDlg::btnCopyClick() {
  memHide->clear();
  memHide->setPlainText(memInfo->toPlainText());
  memHide->selectAll();
  memHide->copy();
}

// The text is reloaded, then the dialog is centred on the primary screen. rect() is in the
// dialog's own coordinates, so subtracting its centre from the screen centre gives the top-left
// corner. For example, a screen centre of (960, 540) and a 480x320 dialog give about (720, 380).
void TDBInfoDlg::showEvent(QShowEvent* event) {
  FillInfo();
  // Centred on the screen.
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}
