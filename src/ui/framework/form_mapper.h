#pragma once
// TConvertSessionFormMapper: the top-level controllers of a wizard (not owned)
// on which load, save and validation run in list order; validation stops at
// the first controller that fails.
#include <QList>

class TDataConvertController;

class TConvertSessionFormMapper {
 public:
  void AddController(TDataConvertController* controller) { FControllers.append(controller); }
  void LoadSessionOptions();
  void SaveSessionOptions();
  bool Validate();
  const QList<TDataConvertController*>& Controllers() const { return FControllers; }

 private:
  QList<TDataConvertController*> FControllers;
};
