/*
 * Routes one wizard's save, close and load steps between the form mapper and an optional session
 * manager. With no manager, saving returns false and closing is allowed.
 */
#include "ui/session/convert_session_save_load_agent.h"

#include "app/exception.h"
#include "batch/session_manager.h"
#include "engine/session/convert_session.h"
#include "logging/log.h"
#include "logging/logger.h"

TConvertSessionSaveLoadAgent::TConvertSessionSaveLoadAgent(TConvertSession& session,
                                                           ISessionFormMapper& mapper,
                                                           TSessionManager* manager)
    : FSession(session), FMapper(mapper), FManager(manager) {}

bool TConvertSessionSaveLoadAgent::SaveSession() {
  if (!FMapper.Validate()) return false;
  FMapper.SaveSessionOptions();
  // Options are copied into the session before saving. The result is false on failed validation,
  // on a missing manager, or when the manager's own save returns false.
  return FManager && FManager->SaveSession(FSession);
}

bool TConvertSessionSaveLoadAgent::CloseQuery() {
  try {
    FMapper.SaveSessionOptions();
    // Options are copied even when nothing is saved. CheckSave decides whether to save at all, and
    // only a true answer leads to validation.
    if (!FManager || !FManager->CheckSave(FSession)) return true;
    if (!FMapper.Validate()) return false;
    FManager->SaveSession(FSession);
    return true;
  } catch (const std::exception& error) {
    TLog::GetLogger().Error(QStringLiteral("Close query: ") + ExceptionMessage(error));
    return true;
  }
}

void TConvertSessionSaveLoadAgent::LoadSession(const QString& fileName) {
  FSession.LoadFromFile(fileName);
  // The controllers are filled from the session only after the session has been loaded from the
  // file; the reverse order would show the old values.
  FMapper.LoadSessionOptions();
}
