#pragma once
// The batch module as the application frame sees it (IBatchFramePart): the
// batch-file creator and the session manager of the application object.
#include "batch/batch_frame_parts.h"

class TBatchFramePart : public IBatchFramePart {
 public:
  TOwned<TLogonBatchFileCreator> NewLogonBatchFileCreator(TDBLogonOption* source,
                                                          TDBLogonOption* dest) override;
  TOwned<TSessionManager> NewSessionManager(TLogonBatchFileCreator* creator) override;
};
