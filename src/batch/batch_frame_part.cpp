/*
 * Implements the frame's batch seam: each method builds its object with new and hands it to Owned,
 * so the caller receives it as a TOwned.
 */
#include "batch/batch_frame_part.h"

#include "batch/logon_batch_file_creator.h"
#include "batch/session_manager.h"

TOwned<TLogonBatchFileCreator> TBatchFramePart::NewLogonBatchFileCreator(TDBLogonOption* source,
                                                                         TDBLogonOption* dest) {
  return Owned(new TLogonBatchFileCreator(source, dest));
}

TOwned<TSessionManager> TBatchFramePart::NewSessionManager(TLogonBatchFileCreator* creator) {
  return Owned(new TSessionManager(creator));
}
