#include "ui/framework/data_convert_view.h"

#include "ui/framework/user_dialogs.h"

TDataConvertView::~TDataConvertView() {
  EnableEvents();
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
    QObject* event = ControlEventObject(key.Control, key.EventName);
    FBlockers.emplace_back(event, std::make_unique<QSignalBlocker>(event));
  }
  FEventsDisabled = true;
}

void TDataConvertView::EnableEvents() {
  while (!FBlockers.empty()) {
    auto& [event, blocker] = FBlockers.back();
    // The event of a control that is gone must not be touched: its blocker's
    // storage is freed without running the blocker.
    if (!event) ::operator delete(blocker.release());
    FBlockers.pop_back();
  }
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
