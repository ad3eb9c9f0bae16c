#pragma once
// UI packages find the controls of one part of a page by their component
// names. TUIPackage::FindControls(owner) does nothing in the base class;
// TPartUIPackage is the base of every part package (a plain one finds nothing:
// the part a convert type does not have).
//
// FindControl(owner, name) raises "Can not find '" + name + "' in '" + owner's
// name + "'" when the owner holds no object of that name, and "Invalid class
// typecast" when the object is not of the class asked for.
#include <QObject>
#include <QString>
#include <QWidget>

#include "base/exception.h"
#include "base/object.h"

class TUIPackage : public TObject {
 public:
  virtual void FindControls(QWidget* owner) {}
};

class TPartUIPackage : public TUIPackage {};

// The object named `name` among the owner's descendants; null when none.
QObject* FindComponent(QWidget* owner, const QString& name);
// As FindComponent, raising the "Can not find" text when there is none.
QObject* FindControl(QWidget* owner, const QString& name);

[[noreturn]] void RaiseInvalidCast();

template <class T>
T* FindControl(QWidget* owner, const QString& name) {
  QObject* found = FindControl(owner, name);
  T* typed = qobject_cast<T*>(found);
  if (!typed) RaiseInvalidCast();
  return typed;
}

// The checked downcast of a package or model to the class a controller
// expects: "Cast Error: " + expected base + " to " + expected class +
// ", Real type: " + the object's class.
template <class T, class Base>
T& CheckedDowncast(Base* object, const QString& expectedBase) {
  T* typed = dynamic_cast<T*>(object);
  if (!typed)
    throw Exception(QStringLiteral("Cast Error: ") + expectedBase + QStringLiteral(" to ") +
                    TypeName<T>() + QStringLiteral(", Real type: ") +
                    (object ? object->ClassName() : QStringLiteral("nil")));
  return *typed;
}

// The item map package of the exports without an item map page.
class TNullItemMapUIPackage : public TPartUIPackage {};
