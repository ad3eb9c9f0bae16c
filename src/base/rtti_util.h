#pragma once
// Creation of classes by their unit-qualified name ("UMsSqlDBHelper.TMsSqlDBHelper").
// A class is found only after KeepClass registered a creator for it; because
// static libraries drop object files nobody references, registration is done by
// explicit functions called at start-up (RegisterCoreClasses in app,
// RegisterUiClasses in ui), never by static initialisers.
//
// Names compare without regard to letter case. A failed lookup logs "Can not find
// class type: " + name on "Global" at error level (through the failure log that
// the logging library installs, see SetFailureLog) and raises the same text. The
// typed forms check the made object against the expected class and raise
// CastErrorText(...) for an object of another class.
//
// Components (classes constructed with an owner, such as forms) use their own
// table: ui registers them with KeepComponentClass, which keeps QtWidgets out of
// the layers below ui.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>

#include "base/exception.h"
#include "base/object.h"

// "Cast Error: " + made-as type + " to " + expected type + ", Real type: " + actual type.
QString CastErrorText(const QString& madeAs, const QString& expected, const QString& actual);

class TRttiUtil {
 public:
  using TCreator = std::function<std::unique_ptr<TObject>()>;
  using TComponentCreator = std::function<QObject*(QObject* owner)>;

  // Registers (or replaces) the creator for a unit-qualified class name.
  static void KeepClass(const QString& qualifiedName, TCreator creator);
  template <class T>
  static void KeepClass(const QString& qualifiedName) {
    static_assert(std::is_base_of_v<TObject, T>, "classes created by name derive from TObject");
    KeepClass(qualifiedName, [] { return std::unique_ptr<TObject>(new T()); });
  }
  static void KeepComponentClass(const QString& qualifiedName, TComponentCreator creator);
  static void ForgetClass(const QString& qualifiedName);  // for tests and replacements

  static bool IsClassKnown(const QString& qualifiedName);

  // Where a failed lookup writes its message before raising it. The base library
  // includes nothing above it, so the logging library sets this to an error line
  // on "Global" while the process starts (logging/log.cpp); null writes nothing.
  using TFailureLog = void (*)(const QString& message);
  static void SetFailureLog(TFailureLog log) { FFailureLog = log; }

  // Invokes the registered parameterless creator.
  static std::unique_ptr<TObject> CreateObjectByName(const QString& qualifiedName);
  template <class T>
  static std::unique_ptr<T> CreateObjectByName(const QString& qualifiedName) {
    std::unique_ptr<TObject> made = CreateObjectByName(qualifiedName);
    T* typed = dynamic_cast<T*>(made.get());
    if (!typed)
      throw Exception(CastErrorText(QStringLiteral("TObject"), TypeName<T>(), made->ClassName()));
    made.release();
    return std::unique_ptr<T>(typed);
  }

  // Invokes the registered creator that takes an owner; the owner (when given)
  // owns the result as its QObject child.
  static QObject* CreateComponentByName(const QString& qualifiedName, QObject* owner);
  template <class T>
  static T* CreateComponentByName(const QString& qualifiedName, QObject* owner) {
    QObject* made = CreateComponentByName(qualifiedName, owner);
    if (T* typed = qobject_cast<T*>(made)) return typed;
    const QString actual = QString::fromLatin1(made->metaObject()->className());
    if (!owner) delete made;
    throw Exception(CastErrorText(QStringLiteral("TComponent"),
                                  QString::fromLatin1(T::staticMetaObject.className()), actual));
  }

 private:
  static inline constinit TFailureLog FFailureLog = nullptr;
  [[noreturn]] static void RaiseNotFound(const QString& qualifiedName);
};
