#include "app/core_registration.h"

#include "app/app_parts.h"
#include "batch/batch_registration.h"
#include "db/db_class_registration.h"
#include "db/db_frame_part.h"
#include "engine/factory/engine_registration.h"
#include "sink/sink_registration.h"

void RegisterCoreClasses() {
  TAppParts::SetSessionPart(NewEngineSessionPart());       // the session seam
  RegisterDBClasses();                                     // by-name database classes
  TAppParts::SetDBPart(std::make_shared<TDBFramePart>());  // the database seam
  RegisterWorkbookSinkClasses();                           // workbook destination options by name
  TAppParts::SetCmdLineProcessorCreator(&NewCmdLineProcessor);  // the command-line seam
  TAppParts::SetBatchPart(NewBatchFramePart());                 // batch files, sessions
}
