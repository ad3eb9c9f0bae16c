/*
 * Passes session load, save and validation to each registered top-level controller in turn, and
 * each controller recurses into its own children.
 */
#include "ui/framework/form_mapper.h"

#include "ui/framework/data_convert_controller.h"

void TConvertSessionFormMapper::LoadSessionOptions() {
  for (TDataConvertController* controller : FControllers) controller->LoadSessionOptions();
}

void TConvertSessionFormMapper::SaveSessionOptions() {
  for (TDataConvertController* controller : FControllers) controller->SaveSessionOptions();
}

bool TConvertSessionFormMapper::Validate() {
  for (TDataConvertController* controller : FControllers)
    if (!controller->Validate()) return false;
  return true;
}
