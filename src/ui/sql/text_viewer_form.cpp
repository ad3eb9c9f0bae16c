/*
 * A modal dialog whose whole area is one read-only, non-wrapping text box. ShowText puts the text
 * in, centres the dialog on the parent's top-level window and blocks in exec until it is closed.
 */
#include "ui/sql/text_viewer_form.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TTextViewerForm::TTextViewerForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TextViewerForm"));
  setWindowTitle(QStringLiteral("Text"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  memLog = new QPlainTextEdit(this);
  memLog->setObjectName(QStringLiteral("memLog"));
  memLog->setReadOnly(true);
  memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(memLog);
  resize(560, 380);
}

void TTextViewerForm::ShowText(const QString& text) {
  memLog->setPlainText(text);
  // Centred on the main window.
  if (QWidget* top = parentWidget() ? parentWidget()->window() : nullptr)
    move(top->geometry().center() - rect().center());
  exec();
}
