#pragma once
// The seams through which the application frame reaches objects that
// other modules build. The frame owns these objects and passes them around, but it
// includes none of their headers: each module fills its seam by registering an
// implementation at start-up, from RegisterCoreClasses (core_registration.cpp).
// A seam left empty is honest: the frame then has no such object (a null pointer
// in the global stores), logs that at debug level, and a command-line run logs
// that no processor is plugged in and returns false.
//
// Seams (all registered through TAppParts):
//   ISessionFramePart  — the program's session object factory.
//   IDBFramePart       — database object factories per kind, their
//                        logon settings and server version, convert object factories.
//   IBatchFramePart    — the batch-file creator and the session manager.
//   ICmdLineProcessor  — TDBConvertCmdLineProcessor, made by a creator.
//   IGuiRunner         (gui_runner.h): the interactive run, registered by ui.
// The exception report dialog has its own seam (exception_report.h).
#include <QString>
#include <functional>
#include <memory>

#include "base/owned.h"

class TConvertSessionObjectFactory;  // the program's is TQuendrySessionObjectFactory
class TDBObjectFactory;
class TDBConvertObjectFactory;
class TDBLogonOption;                // connection settings object
class TLogonBatchFileCreator;
class TSessionManager;

class ISessionFramePart {
 public:
  virtual ~ISessionFramePart() = default;
  // TQuendry::CreateSessionObjectFactory: a new TQuendrySessionObjectFactory.
  virtual TOwned<TConvertSessionObjectFactory> NewQuendrySessionObjectFactory() = 0;
};

class IDBFramePart {
 public:
  virtual ~IDBFramePart() = default;
  // A TDBObjectFactory for a kind name, with its logon service, dictionary and
  // script executor.
  virtual TOwned<TDBObjectFactory> NewDBObjectFactory(const QString& kind) = 0;
  // The factory's GetDBType.
  virtual QString GetDBType(TDBObjectFactory& factory) = 0;
  // The connection settings object of the factory's logon service.
  virtual TDBLogonOption* GetLogonOption(TDBObjectFactory& factory) = 0;
  // The server version when the factory's connection is open; else empty.
  virtual QString GetOpenServerVersion(TDBObjectFactory& factory) = 0;
  // A TDBConvertObjectFactory, and its binding to a factory's connection.
  virtual TOwned<TDBConvertObjectFactory> NewDBConvertObjectFactory() = 0;
  virtual void BindToConnection(TDBConvertObjectFactory& convertFactory,
                                TDBObjectFactory& dbFactory) = 0;
};

class IBatchFramePart {
 public:
  virtual ~IBatchFramePart() = default;
  // A TLogonBatchFileCreator given the source and then the destination settings.
  virtual TOwned<TLogonBatchFileCreator> NewLogonBatchFileCreator(TDBLogonOption* source,
                                                                  TDBLogonOption* dest) = 0;
  // A TSessionManager given the batch-file creator.
  virtual TOwned<TSessionManager> NewSessionManager(TLogonBatchFileCreator* creator) = 0;
};

// What TDBConvertApp::RunCommandLine does with TDBConvertCmdLineProcessor:
// hands it the five factories in this order (each may be null), calls Execute.
// The process arguments are TApp::ProcessArguments().
class ICmdLineProcessor {
 public:
  virtual ~ICmdLineProcessor() = default;
  virtual void SetSourceDBObjectFactory(TDBObjectFactory* factory) = 0;
  virtual void SetDestDBObjectFactory(TDBObjectFactory* factory) = 0;
  virtual void SetSourceConvertObjectFactory(TDBConvertObjectFactory* factory) = 0;
  virtual void SetDestConvertObjectFactory(TDBConvertObjectFactory* factory) = 0;
  virtual void SetSessionObjectFactory(TConvertSessionObjectFactory* factory) = 0;
  virtual bool Execute() = 0;
};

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
