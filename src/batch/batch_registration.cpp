#include "batch/batch_registration.h"

#include "app/app_parts.h"
#include "batch/batch_frame_part.h"
#include "batch/db_convert_cmd_line_processor.h"

void RegisterBatchClasses() {
  TAppParts::SetCmdLineProcessorCreator([]() -> std::unique_ptr<ICmdLineProcessor> {
    return std::make_unique<TDBConvertCmdLineProcessor>();
  });
  TAppParts::SetBatchPart(std::make_shared<TBatchFramePart>());
}
