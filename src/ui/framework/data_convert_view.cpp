#include "ui/framework/data_convert_view.h"

#include "ui/framework/user_dialogs.h"

TDataConvertView::~TDataConvertView() {
  // The controls may outlive the view; their handlers call into it.
  for (const TEventKey& key : FEventKeys)
    if (key.Control) SetControlEvent(key.Control, key.EventName, {});
}

void TDataConvertView::RegisterEvent(QWidget* control, const QString& eventName) {
  FEventKeys.append({control->objectName() + QLatin1Char('.') + eventName, control, eventName});
}

void TDataConvertView::BindEvent(QWidget* control, const QString& eventName, TNotifyEvent handler) {
  SetControlEvent(control, eventName, std::move(handler));
  RegisterEvent(control, eventName);
}

void TDataConvertView::DisableEvents() {
  for (const TEventKey& key : FEventKeys) {
    if (!key.Control) continue;
    FSavedEvents.Add(key.Key, GetControlEvent(key.Control, key.EventName));
    SetControlEvent(key.Control, key.EventName, {});
  }
  FEventsDisabled = true;
}

void TDataConvertView::EnableEvents() {
  for (const TEventKey& key : FEventKeys) {
    if (!key.Control) continue;
    if (const TNotifyEventWrapper* saved = FSavedEvents.Find(key.Key))
      SetControlEvent(key.Control, key.EventName, saved->Event());
  }
  // Everything kept has been put back; later disablings start afresh.
  FSavedEvents.Clear();
  FEventsDisabled = false;
}

void TDataConvertView::DoChange(QObject* sender) {
  if (FOnChange) FOnChange(sender);
}

QStringList TDataConvertView::EventKeys() const {
  QStringList keys;
  for (const TEventKey& key : FEventKeys) keys.append(key.Key);
  return keys;
}

bool TDataConvertView::Refuse(QWidget* control, const QString& message) {
  TUserDialogs::ShowMessage(message);
  if (control) control->setFocus();
  return false;
}
