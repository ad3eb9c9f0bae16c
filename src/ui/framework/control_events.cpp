/*
 * Gives controls named event properties, each backed by a hidden child QObject per event name.
 * SlotFor finds that child by object name or makes it, and Connect wires the control's signal to
 * it. The signal emits the child's Fired, which calls whatever Handler holds at that moment, so
 * setting or reading a handler never reconnects signals.
 */
#include "ui/framework/control_events.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include "base/exception.h"
#include "ui/framework/radio_group.h"

namespace {

const QString kSlotPrefix = QStringLiteral("tarvelo-event.");

// The event property of one control: the current handler, called through the
// property's own signal, so blocking the property (QSignalBlocker) silences the
// handler and nothing else connected to the control. A child of the control, so
// it lives as long as the control.
class TControlEventSlot : public QObject {
  Q_OBJECT
 public:
  TControlEventSlot(QWidget* control, const QString& eventName) : QObject(control) {
    // The object name is how FindSlot finds the slot again, so a control has at most one slot per
    // event name.
    setObjectName(kSlotPrefix + eventName);
    connect(this, &TControlEventSlot::Fired, this, &TControlEventSlot::Call);
  }
  TNotifyEvent Handler;

 signals:
  void Fired();

 private:
  void Call() {
    if (Handler) {
      TNotifyEvent handler = Handler;  // the handler may replace itself
      handler(parent());
    }
  }
};

bool Connect(QWidget* control, const QString& eventName, TControlEventSlot* slot) {
  // Emitting through the slot, not calling Handler directly, is what lets blocking the slot's
  // signals silence the event; with the slot as connection context, deleting the slot also drops
  // the connection.
  auto fire = [slot] { emit slot->Fired(); };
  const bool change = eventName == QLatin1String("OnChange");
  const bool editChange = eventName == QLatin1String("OnEditChange");
  const bool click = eventName == QLatin1String("OnClick");
  // The first matching control type and name wins; "OnChange" and "OnEditChange" on a line edit
  // make two separate slots on the same textChanged signal.
  if (auto* group = qobject_cast<TRadioGroup*>(control); group && click) {
    QObject::connect(group, &TRadioGroup::ItemIndexChanged, slot, fire);
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control); button && click) {
    QObject::connect(button, &QAbstractButton::clicked, slot, fire);
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && change) {
    QObject::connect(combo, &QComboBox::currentTextChanged, slot, fire);
    return true;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(control); edit && (change || editChange)) {
    QObject::connect(edit, &QLineEdit::textChanged, slot, fire);
    return true;
  }
  if (auto* spin = qobject_cast<QSpinBox*>(control); spin && change) {
    QObject::connect(spin, &QSpinBox::valueChanged, slot, fire);
    return true;
  }
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(control); spin && change) {
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, slot, fire);
    return true;
  }
  if (auto* text = qobject_cast<QPlainTextEdit*>(control); text && change) {
    QObject::connect(text, &QPlainTextEdit::textChanged, slot, fire);
    return true;
  }
  if (auto* text = qobject_cast<QTextEdit*>(control); text && change) {
    QObject::connect(text, &QTextEdit::textChanged, slot, fire);
    return true;
  }
  // Any other pairing, such as "OnClick" on a combo box, returns false.
  return false;
}

TControlEventSlot* FindSlot(QWidget* control, const QString& eventName) {
  // Only this file makes children under the prefix, so the cast is safe.
  return static_cast<TControlEventSlot*>(
      control->findChild<QObject*>(kSlotPrefix + eventName, Qt::FindDirectChildrenOnly));
}

TControlEventSlot* SlotFor(QWidget* control, const QString& eventName) {
  TControlEventSlot* slot = FindSlot(control, eventName);
  if (!slot) {
    slot = new TControlEventSlot(control, eventName);
    if (!Connect(control, eventName, slot)) {
      // The unconnected slot is deleted before throwing, so no named child remains and a later
      // request for the same name fails the same way.
      delete slot;
      throw Exception(QStringLiteral("Control '") + control->objectName() +
                      QStringLiteral("' has no event '") + eventName + QLatin1Char('\''));
    }
  }
  return slot;
}

}  // namespace

TNotifyEvent GetControlEvent(QWidget* control, const QString& eventName) {
  TControlEventSlot* slot = FindSlot(control, eventName);
  // This only reads, so a control without the event gives an empty handler instead of throwing.
  return slot && !slot->signalsBlocked() ? slot->Handler : TNotifyEvent();
}

void SetControlEvent(QWidget* control, const QString& eventName, TNotifyEvent handler) {
  // An empty handler keeps the slot and its connection; Call does nothing while Handler is empty.
  SlotFor(control, eventName)->Handler = std::move(handler);
}

QObject* ControlEventObject(QWidget* control, const QString& eventName) {
  return SlotFor(control, eventName);
}

#include "control_events.moc"
