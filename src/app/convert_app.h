#pragma once
// TConvertApp: a conversion program. Adds the one-instance rule, the
// session object factory, the session manager and the batch-file creator.
//
// Construction happens in two steps because C++ constructors cannot call the
// overrides of derived classes: the most derived class's GetInstance creates the
// object and calls Construct, which runs the designed steps (abort when an object
// exists, name and Qt application, record the single object, session object
// factory, InitObjects, global stores, batch-file creator, session manager). A
// failure after the record is set shows the exception report with its message,
// frees the object and raises EAbort (a silent abort). FreeInstance frees the
// object in the designed order: session object factory, FreeObjects, session
// manager, batch-file creator, then the single-object record.
#include "app/app.h"
#include "app/app_parts.h"

class TConvertApp : public TApp {
 public:
  ~TConvertApp() override;

  // The application object as a TConvertApp; raises "TConvertApp not create.".
  static TConvertApp& GetInstance();
  // Frees the existing application object (what Run does when the run ends).
  static void FreeInstance();

  // TApp::Run, then frees the application object: `this` is gone on return.
  void Run() override;

  virtual void InitObjects() = 0;
  virtual void FreeObjects() = 0;
  virtual TOwned<TConvertSessionObjectFactory> CreateSessionObjectFactory() = 0;
  virtual bool UseStandardDateTimeText() const { return false; }
  virtual TDBLogonOption* GetSourceLogonOption() = 0;
  virtual TDBLogonOption* GetDestLogonOption() = 0;

  TConvertSessionObjectFactory* SessionObjectFactory() const { return FSessionObjectFactory.get(); }
  TSessionManager* SessionManager() const { return FSessionManager.get(); }
  TLogonBatchFileCreator* LogonBatchFileCreator() const { return FLogonBatchFileCreator.get(); }

 protected:
  TConvertApp();
  void Construct();
  // Frees an object made by GetInstance (also one whose Construct failed).
  void Destroy();

 private:
  void ReleaseObjects();

  TOwned<TConvertSessionObjectFactory> FSessionObjectFactory;
  TOwned<TSessionManager> FSessionManager;
  TOwned<TLogonBatchFileCreator> FLogonBatchFileCreator;
  bool FReleased = false;
};
