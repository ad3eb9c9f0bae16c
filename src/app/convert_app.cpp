/*
 * Manages the lifetime of the single conversion application. Construct registers it, builds the
 * session object factory and, when a batch part is plugged in, the batch-file creator and the
 * session manager. Run frees it when the base run ends, whether normally or by exception.
 * ReleaseObjects undoes Construct once, guarded by FReleased, and clears the global factory
 * pointer only while it still points at this object's factory.
 */
#include "app/convert_app.h"

#include <cstdio>

#include "base/exception.h"
#include "base/process.h"
#include "engine/factory/convert_global_store.h"
#include "logging/exception_report.h"
#include "logging/log.h"
#include "logging/logger.h"

TConvertApp::TConvertApp() = default;

TConvertApp::~TConvertApp() {
  // Reached through Destroy or FreeInstance after ReleaseObjects; a plain delete
  // still leaves nothing behind (derived destructors have run FreeObjects).
  if (!FReleased) {
    if (TConvertGlobalStore::SessionObjectFactory == FSessionObjectFactory.get())
      TConvertGlobalStore::SessionObjectFactory = nullptr;
    FSessionObjectFactory.reset();
    FSessionManager.reset();
    FLogonBatchFileCreator.reset();
  }
}

TConvertApp& TConvertApp::GetInstance() {
  // An instance that is a TApp but not a TConvertApp is reported as missing.
  auto* app = dynamic_cast<TConvertApp*>(FInstance);
  if (!app) throw Exception(QStringLiteral("TConvertApp not create."));
  return *app;
}

void TConvertApp::FreeInstance() {
  if (auto* app = dynamic_cast<TConvertApp*>(FInstance)) app->Destroy();
}

void TConvertApp::Run() {
  try {
    TApp::Run();
  } catch (...) {
    FreeInstance();
    throw;
  }
  FreeInstance();
}

void TConvertApp::Construct() {
  // A second instance aborts before touching anything; FInstance is set after InitApp, so the Qt
  // object exists before the factories are created.
  if (FInstance) throw EAbort();
  InitApp();
  FInstance = this;
  try {
    FSessionObjectFactory = CreateSessionObjectFactory();
    InitObjects();
    TConvertGlobalStore::SessionObjectFactory = FSessionObjectFactory.get();
    TConvertGlobalStore::UseStandardDateTimeText = UseStandardDateTimeText();
    if (IBatchFramePart* batch = TAppParts::BatchPart()) {
      TDBLogonOption* source = GetSourceLogonOption();
      TDBLogonOption* dest = GetDestLogonOption();
      FLogonBatchFileCreator = batch->NewLogonBatchFileCreator(source, dest);
      FSessionManager = batch->NewSessionManager(FLogonBatchFileCreator.get());
    } else {
      TLog::GetLogger().Debug(
          QStringLiteral("No batch part plugged in: no session manager, no batch-file creator"));
    }
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& error) {
    const QString message = ExceptionMessage(error);
    TExceptionReport::Show(message);
    // In a command-line run (where the report shows nothing) and without a
    // report dialog the terminal is the only place left to say why the
    // program did not start.
    if (!TExceptionReport::HasHandler() || IsCommandLineMode())
      std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    throw EAbort();
  }
}

void TConvertApp::Destroy() {
  ReleaseObjects();
  // The object must have been allocated with new and is gone after this call.
  delete this;
}

void TConvertApp::ReleaseObjects() {
  if (FReleased) return;
  if (TConvertGlobalStore::SessionObjectFactory == FSessionObjectFactory.get())
    TConvertGlobalStore::SessionObjectFactory = nullptr;
  FSessionObjectFactory.reset();
  FreeObjects();
  FSessionManager.reset();
  FLogonBatchFileCreator.reset();
  StopLogging();
  if (FInstance == this) {
    FInstance = nullptr;
    TProcess::SetGUIMode(false);
  }
  FReleased = true;
}
