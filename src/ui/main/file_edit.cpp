/*
 * Combines a line edit and a browse button into one widget. The button opens a save or an open
 * dialog according to FMode, starting from the edit's current text, and writes the chosen name
 * back into the edit.
 */
#include "ui/main/file_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "ui/main/user_dialogs.h"

TFileEdit::TFileEdit(TMode mode, QWidget* parent)
    : QWidget(parent), FMode(mode), FEdit(new QLineEdit(this)), FButton(new QToolButton(this)) {
  FEdit->setObjectName(QStringLiteral("edtFileName"));
  FButton->setObjectName(QStringLiteral("btnBrowse"));
  FButton->setText(QStringLiteral("..."));
  FButton->setToolTip(QStringLiteral("Browse"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(FEdit, 1);
  layout->addWidget(FButton);
  // Focus given to the whole widget, for example through a label's buddy, goes to the line edit.
  setFocusProxy(FEdit);
  connect(FButton, &QToolButton::clicked, this, &TFileEdit::Browse);
}

QString TFileEdit::Text() const {
  return FEdit->text();
}

void TFileEdit::SetText(const QString& text) {
  FEdit->setText(text);
}

void TFileEdit::Browse() {
  const QString chosen =
      FMode == TMode::Save ? UiDialogs::SaveFileName(window(), FEdit->text(), FFilter, FDefaultExt)
                           : UiDialogs::OpenFileName(window(), FEdit->text(), FFilter, FDefaultExt);
  // A cancelled dialog returns an empty name and leaves the edit unchanged. Otherwise the default
  // extension is applied to the chosen name.
  if (!chosen.isEmpty()) FEdit->setText(UiDialogs::WithDefaultExtension(chosen, FDefaultExt));
}
