/*
 * Saves, loads and closes a convert session through a session manager. That manager is either a
 * process-wide pointer set with SetSessionManager or, when none is set, a built-in one that asks
 * through TUserDialogs. Saving first validates the controllers and writes their values into the
 * session before the manager stores it. Loading reads the file first and then lets the controllers
 * pull their values from the session.
 */
#include "ui/framework/save_load_agent.h"

#include <QApplication>
#include <QFileInfo>

#include "base/exception.h"
#include "engine/session/convert_session.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "ui/framework/form_mapper.h"
#include "ui/framework/user_dialogs.h"

namespace {

// Without the program's session manager: a question, and a file dialog with
// the session's filter and extension.
class TBuiltInSessionManager : public ISessionManager {
 public:
  bool CheckSave(TConvertSession& session) override {
    // A blank or unchanged session is not offered for saving.
    if (session.IsBlank() || !session.IsChanged()) return false;
    return TUserDialogs::ConfirmYesNo(QStringLiteral("Save changed session now?\n") +
                                      session.GetDescription());
  }

  bool SaveSession(TConvertSession& session) override {
    const QString chosen = TUserDialogs::Get().SaveFileName(
        QApplication::activeWindow(), QStringLiteral("Save Session"), session.GetFileName(),
        session.GetFilter(), session.GetDefaultExt());
    // An empty or blank answer counts as saved only if the session's current file already exists.
    if (chosen.trimmed().isEmpty()) return QFileInfo::exists(session.GetFileName());
    const QString fileName = WithDefaultExtension(chosen, session.GetDefaultExt());
    session.SaveToFile(fileName);
    // Success is judged by whether the file exists after SaveToFile.
    return QFileInfo::exists(fileName);
  }
};

ISessionManager*& Manager() {
  // Null until SetSessionManager is called; the agent does not own the manager.
  static ISessionManager* manager = nullptr;
  return manager;
}

}  // namespace

void TConvertSessionSaveLoadAgent::SetSessionManager(ISessionManager* manager) {
  Manager() = manager;
}

ISessionManager& TConvertSessionSaveLoadAgent::BuiltInSessionManager() {
  static TBuiltInSessionManager builtIn;
  return builtIn;
}

ISessionManager& TConvertSessionSaveLoadAgent::SessionManager() {
  return Manager() ? *Manager() : BuiltInSessionManager();
}

bool TConvertSessionSaveLoadAgent::SaveSession() {
  if (!FFormMapper->Validate()) return false;
  FFormMapper->SaveSessionOptions();
  return SessionManager().SaveSession(*FSession);
}

bool TConvertSessionSaveLoadAgent::CloseQuery() {
  try {
    FFormMapper->SaveSessionOptions();
    // When the manager declines to save, the close goes ahead.
    if (!SessionManager().CheckSave(*FSession)) return true;
    // Invalid values stop the close; once validation passes, the result of the save does not
    // affect closing.
    if (!FFormMapper->Validate()) return false;
    SessionManager().SaveSession(*FSession);
    return true;
  } catch (const std::exception& error) {
    TLog::GetLogger().Error(QStringLiteral("In TConvertSessionSaveLoadAgent.CloseQuery, ") +
                            ExceptionMessage(error));
    // An error while closing is logged, and the close is still allowed.
    return true;
  }
}

void TConvertSessionSaveLoadAgent::LoadSession(const QString& fileName) {
  FSession->LoadFromFile(fileName);
  // The file must be read into the session before the controllers load from it.
  FFormMapper->LoadSessionOptions();
}
