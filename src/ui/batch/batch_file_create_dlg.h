#pragma once
// TBatchFileCreateDlg / TLogonBatchFileCreateDlg: "Create Batch File". The
// source and target panels show each connection's kind and its command-line
// arguments with the password masked; below are the session, log and batch
// file edits. OK checks the options (TLogonBatchOptions::Validate), stores the
// connection in the session file, writes the batch file, says "File " + name +
// " Created." and opens the batch file for reading, then closes; a failed
// check shows its message, writes nothing and keeps the dialog open with what
// was typed, the focus on the field to mend.
// "Create && Schedule Task" runs the same checks and writes the same files
// (without the message), then runs the new-task wizard with the batch file as
// the program to start and shows the Task Scheduler window modally. The dialog
// keeps that window, made on first use (it reads the crontab when made).
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class TDBLogonOption;
class TFileNameEdit;
class TLogonBatchOptions;
class TTaskListForm;

class TBatchFileCreateDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TBatchFileCreateDlg(QWidget* parent = nullptr);

  // Fills the dialog from the options and shows it modally; true when a batch
  // file was written.
  bool Execute(TLogonBatchOptions& options);
  // What OK does (without closing); true when the batch file was written.
  // Without `announce` nothing is said or opened after writing.
  bool WriteFiles(bool announce = true);
  // What "Create && Schedule Task" does (without closing).
  bool WriteAndSchedule();
  // The Task Scheduler window of the dialog.
  TTaskListForm* TaskListForm();
  // The program the batch file calls; the running executable when empty.
  void SetExecutablePath(const QString& path) { FExecutablePath = path; }

  QGroupBox* grpSource = nullptr;
  QLabel* lblSourceKind = nullptr;
  QLabel* lblSourceConnection = nullptr;
  QGroupBox* grpDest = nullptr;
  QLabel* lblDestKind = nullptr;
  QLabel* lblDestConnection = nullptr;
  TFileNameEdit* edtSessionFile = nullptr;
  TFileNameEdit* edtLogFile = nullptr;
  TFileNameEdit* edtBatchFile = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnSchedule = nullptr;
  QPushButton* btnCancel = nullptr;

  // The source and target panels from the options' connection settings.
  virtual void FillPanels(TLogonBatchOptions& options) {}

 protected:
  TLogonBatchOptions* FOptions = nullptr;

 private:
  bool FWritten = false;
  QString FExecutablePath;
  TTaskListForm* FTaskListForm = nullptr;  // a child, made on first use
};

class TLogonBatchFileCreateDlg : public TBatchFileCreateDlg {
  Q_OBJECT
 public:
  using TBatchFileCreateDlg::TBatchFileCreateDlg;

  // The kind label and masked connection text of one settings object (empty
  // texts without one).
  static QString KindText(const TDBLogonOption* option, const QString& role);
  static QString ConnectionText(const TDBLogonOption* option);

  void FillPanels(TLogonBatchOptions& options) override;
};
