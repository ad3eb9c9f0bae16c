#pragma once
// TSessionSaveDlg: "Save Session". A description of the session, the session
// file with the session's filter and default extension, and the buttons "OK",
// "Save && Make Batch File" and "Cancel". Both saving buttons run the checks of
// CompleteSessionFileName (batch/session_file_name.h); a failed check shows its
// message, focuses the edit and keeps the dialog open.
#include <QDialog>

#include "batch/batch_ui.h"

class QLabel;
class QPushButton;
class TFileNameEdit;

class TSessionSaveDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSessionSaveDlg(QWidget* parent = nullptr);

  // Fills the dialog from the request and shows it modally; true when closed
  // through OK or the batch button, with the request updated.
  bool Execute(TSessionSaveRequest& request);
  // What both saving buttons do; false keeps the dialog open.
  bool CheckAndClose(bool makeBatchFile);

  QLabel* lblDescription = nullptr;
  TFileNameEdit* edtSessionFile = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnSaveAndBatch = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  QString FDefaultExt;
  bool FMakeBatchFile = false;
};
