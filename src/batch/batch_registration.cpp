#include "batch/batch_registration.h"

#include "batch/db_convert_cmd_line_processor.h"

std::unique_ptr<ICmdLineProcessor> NewCmdLineProcessor() {
  return std::make_unique<TDBConvertCmdLineProcessor>();
}
