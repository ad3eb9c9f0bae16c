#pragma once
// TSessionManager: the application's one session manager (made through the
// batch seam, owned by the application object). It asks whether a closing
// wizard's session is to be saved, saves it through the "Save Session" dialog
// and, when that dialog's batch button was used, opens the "Create Batch File"
// dialog for the saved file through the batch-file creator (not owned).
#include "base/object.h"

class TTaskSession;
class TLogonBatchFileCreator;

class TSessionManager : public TObject {
 public:
  explicit TSessionManager(TLogonBatchFileCreator* creator) : FBatchFileCreator(creator) {}

  // True: the session has changes the user wants to save.
  bool CheckSave(TTaskSession& session);
  // True when the session file exists afterwards.
  bool SaveSession(TTaskSession& session);

  TLogonBatchFileCreator* BatchFileCreator() const { return FBatchFileCreator; }

 private:
  TLogonBatchFileCreator* FBatchFileCreator;
};
