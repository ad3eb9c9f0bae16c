#pragma once
// The windows of the session and batch-file operations as the batch layer sees
// them: a Yes/No question, the "Save Session" dialog and the "Create Batch File"
// dialog. The batch layer never links QtWidgets; the ui library installs an
// implementation at start-up (RegisterUiClasses). Without one (command-line
// runs, core tests) questions are answered No and dialogs count as cancelled,
// each with a debug line on "Global".
#include <QString>
#include <memory>

class TLogonBatchOptions;

// What the "Save Session" dialog edits: the file name with the session's filter
// and default extension, the description shown above it, and the flag set by
// its "Save && Make Batch File" button.
struct TSessionSaveRequest {
  QString FileName;
  QString Filter;
  QString DefaultExt;
  QString Description;
  bool MakeBatchFile = false;
};

class IBatchUi {
 public:
  virtual ~IBatchUi() = default;
  // A confirmation box with Yes and No; true for Yes.
  virtual bool ConfirmYesNo(const QString& text) = 0;
  // The "Save Session" dialog, modal. True when closed through OK or the batch
  // button; the request then holds the completed file name and the batch flag.
  virtual bool ExecuteSessionSaveDialog(TSessionSaveRequest& request) = 0;
  // The "Create Batch File" dialog on the options (file fields filled or empty),
  // modal. True when a batch file was written.
  virtual bool ExecuteBatchFileDialog(TLogonBatchOptions& options) = 0;
};

class TBatchUi {
 public:
  static void Set(std::shared_ptr<IBatchUi> ui);  // an empty pointer removes it
  static IBatchUi* Get();                         // null without one

  static bool ConfirmYesNo(const QString& text);
  static bool ExecuteSessionSaveDialog(TSessionSaveRequest& request);
  static bool ExecuteBatchFileDialog(TLogonBatchOptions& options);
};
