/*
 * Turns a std::type_info into a bare class name. On GCC-compatible compilers the mangled name is
 * demangled through the C++ ABI first. A leading "class " or "struct " and every namespace
 * qualifier are then cut off.
 */
#include "engine/class_name.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace {

QString Demangle(const char* name) {
#if defined(__GNUG__)
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
  // When demangling fails (status not 0), the raw name is returned.
  if (status == 0 && plain) return QString::fromUtf8(plain.get());
#endif
  return QString::fromUtf8(name);
}

}  // namespace

QString ClassNameOf(const std::type_info& type) {
  QString name = Demangle(type.name());
  // MSVC spells "class TFoo"; both spell namespaces with "::".
  for (const char* prefix : {"class ", "struct "})
    if (name.startsWith(QLatin1String(prefix))) name.remove(0, int(qstrlen(prefix)));
  // Everything up to the last "::" goes, so "ns::inner::TFoo" becomes "TFoo".
  const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
  if (scope >= 0) name.remove(0, scope + 2);
  return name;
}
