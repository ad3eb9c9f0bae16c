#pragma once
// The batch operation's part of the start-up registration: the command-line
// processor (TDBConvertCmdLineProcessor) that the core registration gives the
// application frame's command-line seam as its creator.
#include <memory>

#include "batch/batch_frame_parts.h"

std::unique_ptr<ICmdLineProcessor> NewCmdLineProcessor();
