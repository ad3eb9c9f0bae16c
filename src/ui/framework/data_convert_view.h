#pragma once
// TDataConvertView: the base of the views, which own the events of a page's
// controls. A view registers the change events of its controls (RegisterEvent);
// DisableEvents blocks those events (QSignalBlocker on each event's object, see
// control_events.h) and EnableEvents releases every block, so values written
// between the two fire no change handling while other connections to the
// controls keep working — and disabling twice, then enabling once, leaves the
// events as they were before the first disabling.
//
// DoChange tells the controller (FOnChange) that the user changed something.
// One view per controller at most; the controller owns it.
#include <QList>
#include <QPointer>
#include <QSignalBlocker>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "base/object.h"
#include "ui/framework/control_events.h"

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
  // In the order taken; released newest first so nested blocks unwind.
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QSignalBlocker>>> FBlockers;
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
