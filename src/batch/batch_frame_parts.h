#pragma once
// The batch seams of the application frame (app/app_parts.h), declared where the
// batch operation implements them: the batch-file creator and session manager
// (IBatchFramePart, still to come) and the command-line processor
// (ICmdLineProcessor, TDBConvertCmdLineProcessor). The frame's registration plugs
// them in.
#include "base/owned.h"

class TConvertSessionObjectFactory;
class TDBObjectFactory;
class TDBConvertObjectFactory;
class TDBLogonOption;  // connection settings object
class TLogonBatchFileCreator;
class TSessionManager;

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
// The process arguments are TProcess::Arguments() (base/process.h).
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
