/*
 * Gives the start-up registration a fresh command-line processor under unique ownership and a
 * batch frame part under shared ownership.
 */
#include "batch/batch_registration.h"

#include "batch/batch_frame_part.h"
#include "batch/db_convert_cmd_line_processor.h"

std::unique_ptr<ICmdLineProcessor> NewCmdLineProcessor() {
  return std::make_unique<TDBConvertCmdLineProcessor>();
}

std::shared_ptr<IBatchFramePart> NewBatchFramePart() {
  return std::make_shared<TBatchFramePart>();
}
