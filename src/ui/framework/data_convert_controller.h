#pragma once
// TDataConvertController: copies values between a page's controls and one
// option model, validates them and tells its owner that something changed.
// Controllers nest: a composite creates its children (and frees them), adds
// them with AddSubController and points their change handler at its own
// ViewChanged, so a child's change saves the parent and bubbles up.
//
// Order of the recursive operations:
//   LoadSessionOptions  LoadOptions, then every child's (parent first);
//   SaveSessionOptions  every child's, then SaveOptions (children first);
//   Validate            the view's IsValid, DoValidate, then each child's,
//                       stopping at the first failure.
// A failure inside Load/SaveSessionOptions is logged on "Global" at error level
// as "Class: " + class + ".LoadSessionOptions, " + message (".SaveSessionOptions"
// when saving) and raised again as "Can not load session" / "Can not save
// session", so the log holds one line per level, innermost first.
//
// InitUI(package) binds the controls: CreateView, the view's change handler
// pointed at ViewChanged, then InitUIForSubControllers — which a composite must
// override; the base raises "Should inherited InitUIForSubControllers for " +
// class when the controller has children.
#include <QList>
#include <memory>

#include "base/object.h"
#include "ui/framework/control_events.h"
#include "ui/framework/data_convert_view.h"
#include "ui/framework/part_package.h"

class TDataConvertModel;

class TDataConvertController : public TObject {
 public:
  ~TDataConvertController() override;

  virtual void SaveOptions() {}
  virtual void LoadOptions() {}
  virtual void CreateView() {}
  virtual void InitUIForSubControllers();
  virtual bool DoValidate() { return true; }
  virtual void SetOptions(TDataConvertModel* model) { FOptions = model; }

  void InitUI(TUIPackage* package);
  // SaveOptions, then DoChange.
  void ViewChanged(QObject* sender);
  // With a listener: the model's Refresh, then the listener. Without one nothing.
  void DoChange(QObject* sender);
  void LoadSessionOptions();
  void SaveSessionOptions();
  bool Validate();
  // SaveSessionOptions, then DoChange(nullptr).
  void CommitOptions();

  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
  bool HasOnChange() const { return bool(FOnChange); }
  TDataConvertView* View() const { return FView.get(); }
  TDataConvertModel* Options() const { return FOptions; }
  TUIPackage* UIPackage() const { return FUIPackage; }
  const QList<TDataConvertController*>& SubControllers() const { return FSubControllers; }

 protected:
  // Adds a child (not owned) and points its change handler at ViewChanged.
  void AddSubController(TDataConvertController* child);
  // The view's events off for the guard's lifetime (LoadOptions brackets).
  TEventsOff EventsOff() { return TEventsOff(FView.get()); }

  TNotifyEvent FOnChange;
  TUIPackage* FUIPackage = nullptr;
  TDataConvertModel* FOptions = nullptr;
  std::unique_ptr<TDataConvertView> FView;
  QList<TDataConvertController*> FSubControllers;
};

// The controller that does nothing: the parts a convert type does not have
// (no preview page, no item map). It accepts any model.
class TNullController : public TDataConvertController {};
