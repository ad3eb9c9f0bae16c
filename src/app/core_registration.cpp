#include "app/core_registration.h"

#include "batch/batch_registration.h"
#include "db/db_class_registration.h"
#include "engine/factory/engine_registration.h"
#include "sink/sink_registration.h"

void RegisterCoreClasses() {
  RegisterEngineClasses();  // the session seam
  RegisterDBClasses();      // by-name database classes, the database seam
  RegisterWorkbookSinkClasses();  // workbook destination options by name
  RegisterBatchClasses();         // the command-line processor seam
  // Still to come: the batch seam (batch-file creator, session manager).
}
