#pragma once
// The seams through which the application frame (Part 1.1) reaches objects that
// other Parts build. The frame owns these objects and passes them around, but it
// includes none of their headers: each Part fills its seam by registering an
// implementation at start-up, from RegisterCoreClasses (core_registration.cpp).
// A seam left empty is honest: the frame then has no such object (a null pointer
// in the global stores), logs that at debug level, and a command-line run logs
// that no processor is plugged in and returns false.
//
// Seams (all registered through TAppParts):
//   ISessionFramePart  — Part 2.6: the program's session object factory.
//   IDBFramePart       — Parts 3.2–3.4, 3.7: database object factories per kind, their
//                        logon settings and server version, convert object factories.
//   IBatchFramePart    — Parts 5.2, 5.4: the batch-file creator and the session manager.
//   ICmdLineProcessor  — Part 5.3: TDBConvertCmdLineProcessor, made by a creator.
//   IGuiRunner         — Part 7.1 (gui_runner.h): the interactive run, registered by ui.
// The exception report dialog has its own seam (exception_report.h).
#include <QString>
#include <functional>
#include <memory>

#include "app/owned.h"

class TConvertSessionObjectFactory;  // Part 2.6 (the program's is TQuendrySessionObjectFactory)
class TDBObjectFactory;              // Part 3.3
class TDBConvertObjectFactory;       // Part 3.4
class TDBLogonOption;                // Part 3.2 (connection settings object)
class TLogonBatchFileCreator;        // Part 5.4
class TSessionManager;               // Part 5.2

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
  // script executor (Part 3.3).
  virtual TOwned<TDBObjectFactory> NewDBObjectFactory(const QString& kind) = 0;
  // The factory's GetDBType.
  virtual QString GetDBType(TDBObjectFactory& factory) = 0;
  // The connection settings object of the factory's logon service (Part 3.2).
  virtual TDBLogonOption* GetLogonOption(TDBObjectFactory& factory) = 0;
  // The server version when the factory's connection is open; else empty.
  virtual QString GetOpenServerVersion(TDBObjectFactory& factory) = 0;
  // A TDBConvertObjectFactory (Part 3.4), and its binding to a factory's connection.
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

// What TDBConvertApp::RunCommandLine does with TDBConvertCmdLineProcessor (Part 5.3):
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
