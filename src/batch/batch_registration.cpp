#include "batch/batch_registration.h"

#include "app/app_parts.h"
#include "batch/db_convert_cmd_line_processor.h"

void RegisterBatchClasses() {
  TAppParts::SetCmdLineProcessorCreator([]() -> std::unique_ptr<ICmdLineProcessor> {
    return std::make_unique<TDBConvertCmdLineProcessor>();
  });
}
