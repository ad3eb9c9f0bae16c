#include "app/core_registration.h"

#include "db/db_class_registration.h"
#include "engine/factory/engine_registration.h"

void RegisterCoreClasses() {
  RegisterEngineClasses();  // Part 2.6: the session seam
  RegisterDBClasses();      // Parts 3.2–3.4: by-name database classes, the database seam
  // Still to come: Parts 5.2, 5.4 (batch seam), Part 5.3 (command-line processor).
}
