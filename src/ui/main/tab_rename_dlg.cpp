/*
 * A modal dialog that shows a tab's current caption and lets the user type a new one; Execute
 * fills it in and runs it, and NewName reads the edit afterwards.
 */
#include "ui/main/tab_rename_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTabRenameDlg::TTabRenameDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TabRenameDlg"));
  setWindowTitle(QStringLiteral("Rename Tab Name"));
  auto* form = new QFormLayout;
  lblCurrentName = new QLabel(this);
  lblCurrentName->setObjectName(QStringLiteral("lblCurrentName"));
  edtNewName = new QLineEdit(this);
  edtNewName->setObjectName(QStringLiteral("edtNewName"));
  edtNewName->setMinimumWidth(260);
  form->addRow(QStringLiteral("Current Tab name: "), lblCurrentName);
  form->addRow(QStringLiteral("&New Tab name: "), edtNewName);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Fixing the size to the layout's hint, after every row is added, keeps the dialog from being
  // resized.
  setFixedSize(sizeHint());
}

bool TTabRenameDlg::Execute(const QString& currentName) {
  lblCurrentName->setText(currentName);
  edtNewName->setText(currentName);
  // Prefilled with the old caption and fully selected, so typing replaces it and OK without an
  // edit returns it unchanged.
  edtNewName->selectAll();
  edtNewName->setFocus();
  // True only when the dialog was accepted through OK; Cancel or the close box give false.
  return exec() == QDialog::Accepted;
}

QString TTabRenameDlg::NewName() const {
  return edtNewName->text();
}
