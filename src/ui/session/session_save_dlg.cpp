/*
 * Shows "Save Session" for one TSessionSaveRequest. Execute copies the request into the widgets
 * and runs the dialog modally. It writes back the file name and the batch flag only when the
 * dialog is accepted. Both save buttons go through CheckAndClose, which completes the file name
 * and records which button was pressed before it accepts.
 */
#include "ui/session/session_save_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "batch/session_file_name.h"
#include "ui/framework/file_name_edit.h"
#include "ui/main/user_dialogs.h"

TSessionSaveDlg::TSessionSaveDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SessionSaveDlg"));
  setWindowTitle(QStringLiteral("Save Session"));
  lblDescription = new QLabel(this);
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* fileLabel = new QLabel(QStringLiteral("Session &File"), this);
  edtSessionFile = new TFileNameEdit(TFileNameEdit::TMode::SaveFile, this);
  edtSessionFile->setObjectName(QStringLiteral("edtSessionFile"));
  edtSessionFile->SetDialogTitle(QStringLiteral("Save As"));
  fileLabel->setBuddy(edtSessionFile);
  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnSaveAndBatch = new QPushButton(QStringLiteral("Save && Make &Batch File"), this);
  btnSaveAndBatch->setObjectName(QStringLiteral("btnSaveAndBatch"));
  btnSaveAndBatch->setAutoDefault(false);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  // Passing the button's choice as an argument lets one check serve both save buttons.
  connect(btnOK, &QPushButton::clicked, this, [this] { CheckAndClose(false); });
  connect(btnSaveAndBatch, &QPushButton::clicked, this, [this] { CheckAndClose(true); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(edtSessionFile, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnSaveAndBatch);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblDescription, 1);
  layout->addLayout(fileRow);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  setFixedSize(463, 159);
}

bool TSessionSaveDlg::Execute(TSessionSaveRequest& request) {
  lblDescription->setText(request.Description);
  lblDescription->setToolTip(request.Description);
  edtSessionFile->setText(request.FileName);
  edtSessionFile->SetFilter(request.Filter);
  edtSessionFile->SetDefaultExt(request.DefaultExt);
  FDefaultExt = request.DefaultExt;
  // The flag is reset on each call so that a value from an earlier run of the same dialog does not
  // carry over.
  FMakeBatchFile = false;
  // Cancel, Escape and closing the window all reject, and the request is then left unchanged.
  if (exec() != QDialog::Accepted) return false;
  request.FileName = edtSessionFile->text();
  request.MakeBatchFile = FMakeBatchFile;
  return true;
}

bool TSessionSaveDlg::CheckAndClose(bool makeBatchFile) {
  try {
    // The edit is overwritten with the completed name, so the name written back to the request is
    // the completed one. A name that CompleteSessionFileName rejects raises ESessionFileName.
    edtSessionFile->setText(CompleteSessionFileName(edtSessionFile->text(), FDefaultExt));
  } catch (const ESessionFileName& error) {
    // The exception's own message is shown. Focus returns to the edit so the user can correct the
    // name while the dialog stays open.
    UiDialogs::ShowMessage(this, error.Message());
    edtSessionFile->setFocus();
    return false;
  }
  // The flag is set before accept() because Execute reads it as soon as exec returns.
  FMakeBatchFile = makeBatchFile;
  accept();
  return true;
}
