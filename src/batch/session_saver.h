#pragma once
// TSessionSaver: saving one session from the user interface. NeedSave decides
// whether a closing wizard asks to save ("Save changed session now?" + line
// break + the session's description, Yes/No); ShowSaveDialog runs the "Save
// Session" dialog and saves the session to the chosen file, keeping the
// dialog's batch flag. The windows come through TBatchUi (batch_ui.h).
#include <QString>

class TTaskSession;

class TSessionSaver {
 public:
  explicit TSessionSaver(TTaskSession& session) : FSession(session) {}

  // Not blank, changed against its file, and the user answers Yes.
  bool NeedSave();
  bool AskSave();
  void ShowSaveDialog();
  bool MakeBatchFile() const { return FMakeBatchFile; }

  // "Save Session (" + description with each line break as two blanks + ")".
  static QString SaveDialogDescription(const TTaskSession& session);

 private:
  TTaskSession& FSession;
  bool FMakeBatchFile = false;
};
