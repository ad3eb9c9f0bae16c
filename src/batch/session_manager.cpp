/*
 * Decides whether a closing session is saved and saves it, each call building a fresh
 * TSessionSaver around the session.
 */
#include "batch/session_manager.h"

#include <QFileInfo>

#include "batch/logon_batch_file_creator.h"
#include "batch/session_saver.h"
#include "engine/session/task_session.h"

bool TSessionManager::CheckSave(TTaskSession& session) {
  return TSessionSaver(session).NeedSave();
}

bool TSessionManager::SaveSession(TTaskSession& session) {
  TSessionSaver saver(session);
  saver.ShowSaveDialog();
  const QString fileName = session.GetFileName();
  // Checked on disk, so a file saved earlier counts even when this dialog saved nothing; an empty
  // name yields false.
  const bool exists = !fileName.isEmpty() && QFileInfo::exists(fileName);
  if (exists && saver.MakeBatchFile() && FBatchFileCreator)
    FBatchFileCreator->CreateBatchFileForSession(fileName);
  return exists;
}
