#pragma once
// The plain class name of an object's dynamic type ("TPartRowDataReader"), for
// descriptions and cast errors. Namespaces are left out.
#include <QString>
#include <typeinfo>

QString ClassNameOf(const std::type_info& type);

template <class T>
QString ClassNameOf(const T& object) {
  return ClassNameOf(typeid(object));
}
