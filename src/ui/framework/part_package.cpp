/*
 * Name lookup for part packages. FindComponent gives null for a null owner, an empty name or no
 * match, and FindControl turns that null into an exception naming both the object and its owner.
 */
#include "ui/framework/part_package.h"

QObject* FindComponent(QWidget* owner, const QString& name) {
  if (!owner || name.isEmpty()) return nullptr;
  return owner->findChild<QObject*>(name);
}

QObject* FindControl(QWidget* owner, const QString& name) {
  QObject* found = FindComponent(owner, name);
  if (!found)
    throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") +
                    (owner ? owner->objectName() : QString()) + QLatin1Char('\''));
  return found;
}

void RaiseInvalidCast() {
  throw Exception(QStringLiteral("Invalid class typecast"));
}
