#pragma once
// The root of every class that is created by name (TRttiUtil::CreateObjectByName):
// a virtual destructor and the run-time class name used in "Cast Error: " texts.
#include <QString>
#include <typeinfo>

// The readable name of a type without namespaces ("TMsSqlDBHelper").
QString TypeName(const std::type_info& type);

template <class T>
QString TypeName() {
  return TypeName(typeid(T));
}

class TObject {
 public:
  virtual ~TObject() = default;
  QString ClassName() const { return TypeName(typeid(*this)); }
};
