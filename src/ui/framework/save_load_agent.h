#pragma once
// TConvertSessionSaveLoadAgent: saving and reloading the session of one wizard.
//   SaveSession  (Convert page "Save Session") validate all controllers, save
//                their options into the session, then let the session manager
//                save the session; true when the session file exists afterwards.
//   CloseQuery   (Convert page "Close") save the options; when the session
//                has changes the user wants saved ("Save changed session now?"),
//                validate and save; the answer is whether the wizard may close.
//                Any failure on the way answers true.
//   LoadSession  load the session from the file, then every controller.
//
// The session manager is a seam (SetSessionManager): the program's manager
// shows its "Save Session" dialog; without one the agent asks for a file name
// through the file dialog of TUserDialogs and saves there.
#include <QString>
#include <functional>

class TConvertSession;
class TConvertSessionFormMapper;

class ISessionManager {
 public:
  virtual ~ISessionManager() = default;
  // True: the session has changes the user wants to save.
  virtual bool CheckSave(TConvertSession& session) = 0;
  // True when the session file exists afterwards.
  virtual bool SaveSession(TConvertSession& session) = 0;
};

class TConvertSessionSaveLoadAgent {
 public:
  void SetSession(TConvertSession* session) { FSession = session; }
  void SetFormMapper(TConvertSessionFormMapper* mapper) { FFormMapper = mapper; }

  bool SaveSession();
  bool CloseQuery();
  void LoadSession(const QString& fileName);

  // The application's session manager (not owned); null restores the built-in one.
  static void SetSessionManager(ISessionManager* manager);
  static ISessionManager& SessionManager();
  // The one used without the application's: a question and a file dialog.
  static ISessionManager& BuiltInSessionManager();

 private:
  TConvertSession* FSession = nullptr;
  TConvertSessionFormMapper* FFormMapper = nullptr;
};
