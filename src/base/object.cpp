/*
 * Turns a std::type_info into a class name: demangled when the ABI call succeeds, otherwise the
 * raw name, then with leading scopes removed.
 */
#include "base/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

QString TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
  // Drop namespaces, but not the scopes inside template arguments.
  const qsizetype bracket = name.indexOf(QLatin1Char('<'));
  // The search runs backwards from the first '<', so "ns::TList<ns::TItem>" gives
  // "TList<ns::TItem>".
  const qsizetype scope = name.lastIndexOf(QStringLiteral("::"), bracket < 0 ? -1 : bracket);
  return scope < 0 ? name : name.mid(scope + 2);
}
