#include "ui/periphery/log_viewer_form.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "logging/debug_helper.h"

// Shows the debug log in a read-only, non-wrapping monospace text area that fills the dialog,
// scrolled to its last line; the text is read once here in the constructor.
TLogViewerForm::TLogViewerForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LogViewerForm"));
  setWindowTitle(QStringLiteral("Log"));
  memLog = new QPlainTextEdit(this);
  memLog->setObjectName(QStringLiteral("memLog"));
  memLog->setReadOnly(true);
  memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("Monospace"));
  // With the TypeWriter hint, font matching falls back to a fixed-pitch font when no "Monospace"
  // family exists.
  font.setStyleHint(QFont::TypeWriter);
  memLog->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memLog);
  resize(760, 480);
  memLog->setPlainText(TDebugHelper::GetLog());
  memLog->verticalScrollBar()->setValue(memLog->verticalScrollBar()->maximum());
}
