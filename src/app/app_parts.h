#pragma once
// The seams through which the application frame reaches objects that
// other modules build. The frame owns these objects and passes them around, but it
// knows them only through the interfaces below: each module declares the
// interface it implements, and RegisterCoreClasses (core_registration.cpp) plugs
// the implementations in at start-up.
// A seam left empty is honest: the frame then has no such object (a null pointer
// in the global stores), logs that at debug level, and a command-line run logs
// that no processor is plugged in and returns false.
//
// Seams (all registered through TAppParts):
//   ISessionFramePart  (engine/factory/session_frame_part.h) — the program's
//                      session object factory.
//   IDBFramePart       (db/db_frame_part.h) — database object factories per kind,
//                      their logon settings and server version, convert object
//                      factories.
//   IBatchFramePart    (batch/batch_frame_parts.h) — the batch-file creator and
//                      the session manager.
//   ICmdLineProcessor  (batch/batch_frame_parts.h) — TDBConvertCmdLineProcessor,
//                      made by a creator.
//   IGuiRunner         (gui_runner.h): the interactive run, registered by ui.
// The exception report dialog has its own seam (exception_report.h).
#include <QString>
#include <functional>
#include <memory>

#include "base/owned.h"
#include "batch/batch_frame_parts.h"
#include "db/db_frame_part.h"
#include "engine/factory/session_frame_part.h"

class IGuiRunner;

// The registered seams. Set at start-up before the application object exists;
// tests set fakes and Reset afterwards. Setting an empty value removes a seam.
class TAppParts {
 public:
  using TCmdLineProcessorCreator = std::function<std::unique_ptr<ICmdLineProcessor>()>;

  static void SetSessionPart(std::shared_ptr<ISessionFramePart> part);
  static void SetDBPart(std::shared_ptr<IDBFramePart> part);
  static void SetBatchPart(std::shared_ptr<IBatchFramePart> part);
  static void SetCmdLineProcessorCreator(TCmdLineProcessorCreator creator);
  static void SetGuiRunner(std::shared_ptr<IGuiRunner> runner);
  static void Reset();  // removes every seam

  static ISessionFramePart* SessionPart();
  static IDBFramePart* DBPart();
  static IBatchFramePart* BatchPart();
  static std::unique_ptr<ICmdLineProcessor> NewCmdLineProcessor();  // null without a creator
  static IGuiRunner* GuiRunner();
};
