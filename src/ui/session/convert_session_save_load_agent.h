#pragma once
// TConvertSessionSaveLoadAgent: saving and loading one wizard's session. The
// wizard's controllers are reached through ISessionFormMapper (validate, and
// move values between the pages and the session's option models); saving goes
// through the application's session manager.
//   SaveSession  the Convert page's "Save Session" button;
//   CloseQuery   the Convert page's Close button: true lets the wizard close
//                (also when anything on the way fails);
//   LoadSession  the session from a file, then the controllers from the session.
#include <QString>

class TConvertSession;
class TSessionManager;

class ISessionFormMapper {
 public:
  virtual ~ISessionFormMapper() = default;
  virtual bool Validate() = 0;
  virtual void SaveSessionOptions() = 0;
  virtual void LoadSessionOptions() = 0;
};

class TConvertSessionSaveLoadAgent {
 public:
  TConvertSessionSaveLoadAgent(TConvertSession& session, ISessionFormMapper& mapper,
                               TSessionManager* manager);

  bool SaveSession();
  bool CloseQuery();
  void LoadSession(const QString& fileName);

 private:
  TConvertSession& FSession;
  ISessionFormMapper& FMapper;
  TSessionManager* FManager;
};
