/*
 * Builds the "Create Batch File" dialog and the path that writes its files. Execute loads the
 * options into the edits and panels and holds a pointer to them only while the modal dialog runs.
 * OK and the schedule button both go through WriteFiles, which copies the trimmed edits back into
 * the options, validates them and writes the batch file. The dialog accepts only when that returns
 * true. FillPanels is virtual so the logon subclass can fill the source and target panels; the
 * base leaves them blank.
 */
#include "ui/batch/batch_file_create_dlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "batch/batch_options.h"
#include "db/db_logon_option.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/user_dialogs.h"
#include "ui/main/user_dialogs.h"
#include "ui/tasks/task_list_form.h"

namespace {

// Makes one connection panel: a bold kind label over a word-wrapped, selectable connection label
// fixed at three line heights, so long command lines wrap inside a box whose height never changes;
// the two labels are handed back through the reference arguments.
QGroupBox* Panel(QWidget* parent, const QString& name, QLabel*& kind, QLabel*& connection) {
  auto* box = new QGroupBox(parent);
  box->setObjectName(name);
  kind = new QLabel(box);
  QFont bold = kind->font();
  bold.setBold(true);
  kind->setFont(bold);
  connection = new QLabel(box);
  connection->setWordWrap(true);
  connection->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  connection->setTextInteractionFlags(Qt::TextSelectableByMouse);
  connection->setFixedHeight(connection->fontMetrics().lineSpacing() * 3);
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->addWidget(kind);
  layout->addWidget(connection, 1);
  return box;
}

}  // namespace

TBatchFileCreateDlg::TBatchFileCreateDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BatchFileCreateDlg"));
  setWindowTitle(QStringLiteral("Create Batch File"));
  grpSource = Panel(this, QStringLiteral("pnlSource"), lblSourceKind, lblSourceConnection);
  lblSourceKind->setObjectName(QStringLiteral("lblSourceKind"));
  lblSourceConnection->setObjectName(QStringLiteral("lblSourceConnection"));
  grpDest = Panel(this, QStringLiteral("pnlDest"), lblDestKind, lblDestConnection);
  lblDestKind->setObjectName(QStringLiteral("lblDestKind"));
  lblDestConnection->setObjectName(QStringLiteral("lblDestConnection"));

  edtSessionFile = new TFileNameEdit(TFileNameEdit::TMode::OpenFile, this);
  edtSessionFile->setObjectName(QStringLiteral("edtSessionFile"));
  edtSessionFile->SetDialogTitle(QStringLiteral("Open"));
  edtSessionFile->SetFilter(QStringLiteral(
      "Session Files (*.uld *.ulq *.uls *.ula)|*.uld;*.ulq;*.uls;*.ula|All Files (*)|*"));
  edtLogFile = new TFileNameEdit(TFileNameEdit::TMode::SaveFile, this);
  edtLogFile->setObjectName(QStringLiteral("edtLogFile"));
  edtLogFile->SetDialogTitle(QStringLiteral("Save As"));
  edtLogFile->SetFilter(QStringLiteral("Log Files (*.log)|*.log"));
  edtLogFile->SetDefaultExt(QStringLiteral("log"));
  edtBatchFile = new TFileNameEdit(TFileNameEdit::TMode::SaveFile, this);
  edtBatchFile->setObjectName(QStringLiteral("edtBatchFile"));
  edtBatchFile->SetDialogTitle(QStringLiteral("Save As"));
  edtBatchFile->SetFilter(TBatchOptions::FileFilter());
  edtBatchFile->SetDefaultExt(TBatchOptions::DefaultExtension());

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("grpFiles"));
  auto* files = new QFormLayout;
  files->addRow(QStringLiteral("&Session File"), edtSessionFile);
  files->addRow(QStringLiteral("&Log File"), edtLogFile);
  files->addRow(QStringLiteral("&Batch File"), edtBatchFile);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(grpSource);
  frameLayout->addWidget(grpDest);
  frameLayout->addLayout(files);
  frameLayout->addStretch(1);

  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnSchedule = new QPushButton(QStringLiteral("Create && Schedule &Task"), this);
  btnSchedule->setObjectName(QStringLiteral("btnSchedule"));
  // The schedule and cancel buttons never become default on focus, so Enter in an edit triggers
  // only OK.
  btnSchedule->setAutoDefault(false);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  // A failed check keeps the dialog and what was typed, the focus on the
  // field to mend.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    // FWritten keeps the result for Execute, which returns it after exec() ends.
    FWritten = WriteFiles();
    if (FWritten) accept();
  });
  connect(btnSchedule, &QPushButton::clicked, this, [this] {
    FWritten = WriteAndSchedule();
    if (FWritten) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnSchedule);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addLayout(buttons);
  setFixedSize(460, 367);
}

bool TBatchFileCreateDlg::Execute(TLogonBatchOptions& options) {
  FOptions = &options;
  // Reset on each run, so Cancel or closing the window reports false even after an earlier
  // successful run.
  FWritten = false;
  edtSessionFile->setText(options.FSessionFile);
  edtLogFile->setText(options.FLogFile);
  edtBatchFile->setText(options.FBatchFile);
  FillPanels(options);
  exec();
  // Cleared after exec(), so a WriteFiles call outside Execute returns false rather than using
  // options that may no longer exist.
  FOptions = nullptr;
  return FWritten;
}

bool TBatchFileCreateDlg::WriteFiles(bool announce) {
  if (!FOptions) return false;
  FOptions->FSessionFile = edtSessionFile->text().trimmed();
  FOptions->FLogFile = edtLogFile->text().trimmed();
  FOptions->FBatchFile =
      WithDefaultExtension(edtBatchFile->text().trimmed(), edtBatchFile->DefaultExt());
  if (!FOptions->Validate()) {
    UiDialogs::ShowMessage(this, FOptions->FErrorText);
    // Focus goes to the first empty field in form order; when validation fails for another reason
    // the focus stays where it was.
    if (FOptions->FSessionFile.isEmpty())
      edtSessionFile->setFocus();
    else if (FOptions->FLogFile.isEmpty())
      edtLogFile->setFocus();
    else if (FOptions->FBatchFile.isEmpty())
      edtBatchFile->setFocus();
    return false;
  }
  // An empty path selects the WriteBatchFile overload that takes no path.
  if (FExecutablePath.isEmpty())
    FOptions->WriteBatchFile();
  else
    FOptions->WriteBatchFile(FExecutablePath);
  // Scheduling passes false, so after writing only the task window is shown.
  if (!announce) return true;
  UiDialogs::ShowMessage(
      this, QStringLiteral("File ") + FOptions->FBatchFile + QStringLiteral(" Created."));
  OpenDocumentOrSay(FOptions->FBatchFile);
  return true;
}

bool TBatchFileCreateDlg::WriteAndSchedule() {
  if (!WriteFiles(false)) return false;
  TTaskListForm* form = TaskListForm();
  // The form gets the batch file before exec(); true is returned whatever happens in the form,
  // since the files are already written.
  form->ScheduleFile(FOptions->FBatchFile);
  form->exec();
  return true;
}

TTaskListForm* TBatchFileCreateDlg::TaskListForm() {
  // Made once as a child of the dialog and reused, so later calls return the same window and it is
  // deleted with the dialog.
  if (!FTaskListForm) FTaskListForm = new TTaskListForm(this);
  return FTaskListForm;
}

QString TLogonBatchFileCreateDlg::KindText(const TDBLogonOption* option, const QString& role) {
  // A null option or one with an empty title gives an empty label; otherwise a title "X" with role
  // "Source DB" gives "X (Source DB)".
  if (!option || option->GetTitle().isEmpty()) return QString();
  return option->GetTitle() + QStringLiteral(" (") + role + QStringLiteral(")");
}

QString TLogonBatchFileCreateDlg::ConnectionText(const TDBLogonOption* option) {
  return option ? MaskPassword(option->GetCmdLineParams()) : QString();
}

void TLogonBatchFileCreateDlg::FillPanels(TLogonBatchOptions& options) {
  lblSourceKind->setText(KindText(options.FSourceLogonOption, QStringLiteral("Source DB")));
  lblSourceConnection->setText(ConnectionText(options.FSourceLogonOption));
  lblDestKind->setText(KindText(options.FDestLogonOption, QStringLiteral("Target DB")));
  lblDestConnection->setText(ConnectionText(options.FDestLogonOption));
  // A missing target option means a workbook target, so the empty texts set just above are
  // replaced by a fixed note.
  if (!options.FDestLogonOption) {
    lblDestKind->setText(QStringLiteral("Target"));
    lblDestConnection->setText(QStringLiteral("The target is a workbook: no database logon."));
  }
}
