/*
 * Runs the recursive work of a controller tree. InitUI creates the view and wires it, ViewChanged
 * saves the options and then notifies, and load, save and validation walk the children. A child's
 * change handler points at its parent's ViewChanged, so an edit deep in the tree saves each level
 * on the way up and reaches the top listener. Session failures are logged with their real message
 * and then rethrown with a generic one.
 */
#include "ui/framework/data_convert_controller.h"

#include "base/exception.h"
#include "engine/models/data_convert_model.h"
#include "logging/log.h"
#include "logging/logger.h"

TDataConvertController::~TDataConvertController() {
  FView.reset();  // the view goes before the controller
}

void TDataConvertController::InitUIForSubControllers() {
  // The base never initialises children, so a controller that has some must override this;
  // throwing stops them from being skipped without notice.
  if (!FSubControllers.isEmpty())
    throw Exception(QStringLiteral("Should inherited InitUIForSubControllers for ") + ClassName());
}

void TDataConvertController::InitUI(TUIPackage* package) {
  FUIPackage = package;
  CreateView();
  // Only a controller whose CreateView made a view gets the handler, because the default
  // CreateView makes none.
  if (FView) FView->SetOnChange([this](QObject* sender) { ViewChanged(sender); });
  InitUIForSubControllers();
}

void TDataConvertController::ViewChanged(QObject* sender) {
  // Saving before notifying means the model Refresh and the listener see the values that were just
  // edited.
  SaveOptions();
  DoChange(sender);
}

void TDataConvertController::DoChange(QObject* sender) {
  // Without a listener the model is not refreshed either.
  if (!FOnChange) return;
  if (FOptions) FOptions->Refresh();
  FOnChange(sender);
}

void TDataConvertController::LoadSessionOptions() {
  try {
    LoadOptions();
    for (TDataConvertController* child : FSubControllers) child->LoadSessionOptions();
  } catch (const std::exception& error) {
    // The original message goes to the log only; callers see just the generic text thrown below.
    TLog::GetLogger().Error(QStringLiteral("Class: ") + ClassName() +
                            QStringLiteral(".LoadSessionOptions, ") + ExceptionMessage(error));
    throw Exception(QStringLiteral("Can not load session"));
  }
}

void TDataConvertController::SaveSessionOptions() {
  try {
    for (TDataConvertController* child : FSubControllers) child->SaveSessionOptions();
    SaveOptions();
  } catch (const std::exception& error) {
    TLog::GetLogger().Error(QStringLiteral("Class: ") + ClassName() +
                            QStringLiteral(".SaveSessionOptions, ") + ExceptionMessage(error));
    throw Exception(QStringLiteral("Can not save session"));
  }
}

bool TDataConvertController::Validate() {
  // The view's check has already shown its message and focused the control, so a failure here
  // skips DoValidate and all children.
  if (FView && !FView->IsValid()) return false;
  if (!DoValidate()) return false;
  for (TDataConvertController* child : FSubControllers)
    if (!child->Validate()) return false;
  return true;
}

void TDataConvertController::CommitOptions() {
  SaveSessionOptions();
  // The listener gets a null sender for a commit.
  DoChange(nullptr);
}

void TDataConvertController::AddSubController(TDataConvertController* child) {
  FSubControllers.append(child);
  // This replaces any handler the child had, so a child reports to the last parent that added it.
  child->SetOnChange([this](QObject* sender) { ViewChanged(sender); });
}
