#pragma once
// TDataConvertView: the base of the views, which own the events of a page's
// controls. A view registers the change events of its controls (RegisterEvent);
// DisableEvents takes those handlers off the controls and keeps them, and
// EnableEvents puts the first kept handler of each back, so values written
// between the two fire no change handling — and disabling twice, then enabling
// once, restores the handlers the controls had before the first disabling.
//
// DoChange tells the controller (FOnChange) that the user changed something.
// One view per controller at most; the controller owns it.
#include <QList>
#include <QPointer>
#include <QWidget>

#include "base/object.h"
#include "ui/framework/notify_event_map.h"

class TDataConvertView : public TObject {
 public:
  ~TDataConvertView() override;

  // Checks the view's controls; a failed check has shown its message and
  // focused the control. True in the base class.
  virtual bool IsValid() { return true; }

  // Adds the key control name + "." + eventName.
  void RegisterEvent(QWidget* control, const QString& eventName);
  void DisableEvents();
  void EnableEvents();
  void DoChange(QObject* sender);

  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
  bool EventsDisabled() const { return FEventsDisabled; }
  QStringList EventKeys() const;

 protected:
  // Gives the control's event the handler and registers it.
  void BindEvent(QWidget* control, const QString& eventName, TNotifyEvent handler);
  // Shows the message of a failed check, focuses the control, returns false.
  bool Refuse(QWidget* control, const QString& message);

 private:
  struct TEventKey {
    QString Key;
    QPointer<QWidget> Control;
    QString EventName;
  };
  QList<TEventKey> FEventKeys;
  TNotifyEvent FOnChange;
  bool FEventsDisabled = false;
  TNotifyEventMap FSavedEvents;
};

// Switches a view's events off for the lifetime of the guard (none: no-op).
class TEventsOff {
 public:
  explicit TEventsOff(TDataConvertView* view) : FView(view) {
    if (FView) FView->DisableEvents();
  }
  ~TEventsOff() {
    if (FView) FView->EnableEvents();
  }
  TEventsOff(const TEventsOff&) = delete;
  TEventsOff& operator=(const TEventsOff&) = delete;

 private:
  TDataConvertView* FView;
};
