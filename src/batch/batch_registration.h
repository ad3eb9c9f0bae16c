#pragma once
// The batch operation's part of the start-up registration: the command-line
// processor (TDBConvertCmdLineProcessor) and the batch objects (the batch-file
// creator and the session manager), which the core registration plugs into the
// application frame's seams.
#include <memory>

#include "batch/batch_frame_parts.h"

std::unique_ptr<ICmdLineProcessor> NewCmdLineProcessor();
std::shared_ptr<IBatchFramePart> NewBatchFramePart();
