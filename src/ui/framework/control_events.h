#pragma once
// Named event properties of controls. A view gives a control a handler under an
// event name ("OnChange", "OnClick", "OnEditChange"); the control's Qt signal
// calls whatever handler the property holds at that moment, so a handler can be
// read, replaced and taken off (set empty) by name. Each event is a QObject of
// its own (ControlEventObject): blocking its signals (QSignalBlocker) silences
// the handler and leaves every other connection to the control working — which
// is how views switch their change events off while a controller writes values
// into the controls.
//
// Signals behind the names: buttons and check boxes "OnClick" → clicked; combo
// boxes "OnChange" → currentTextChanged; line edits "OnChange"/"OnEditChange" →
// textChanged; spin boxes "OnChange" → valueChanged; plain text edits "OnChange"
// → textChanged; radio groups (TRadioGroup) "OnClick" → its choice changing. An
// event name a control does not have raises "Control 'name' has no event 'X'".
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

using TNotifyEvent = std::function<void(QObject* sender)>;

// The handler the control's event calls: empty when none or while the event is blocked.
TNotifyEvent GetControlEvent(QWidget* control, const QString& eventName);
// Writes the event property; an empty handler detaches the event.
void SetControlEvent(QWidget* control, const QString& eventName, TNotifyEvent handler);
// The object behind the control's event, made on first use; blocking its signals
// silences the event. It lives as long as the control.
QObject* ControlEventObject(QWidget* control, const QString& eventName);
