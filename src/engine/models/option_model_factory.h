#pragma once
// IOptionModelFactory: what option models need of the session object factory
// (engine/factory/convert_session_object_factory.h): the options of a source or
// destination kind, created through the factory's registration tables. The
// factory implements it; models take it by reference and never include the
// factory, which includes them. Each call raises the factory's exception for a
// kind it does not know; nothing is returned half made.
#include <QString>
#include <memory>
#include <type_traits>

#include "base/exception.h"
#include "base/object.h"
#include "base/rtti_util.h"

class TSourceOptions;
class TSourceSetChoiceOptions;
class TDestOptions;
class TDestSetContainOptions;
class TItemMapSourceColumnOptions;
class TItemMapDestColumnOptions;
class TDataConvertModel;

class IOptionModelFactory {
 public:
  virtual std::unique_ptr<TSourceOptions> NewSourceOptions(const QString& kind) = 0;
  virtual std::unique_ptr<TSourceSetChoiceOptions> NewSourceSetChoiceOptions(
      const QString& kind) = 0;
  // Destination options get InitDefaults.
  virtual std::unique_ptr<TDestOptions> NewDestOptions(const QString& kind) = 0;
  virtual std::unique_ptr<TDataConvertModel> NewFileExportOptions(const QString& kind) = 0;
  virtual std::unique_ptr<TDestSetContainOptions> NewDestSetContainOptions(const QString& kind) = 0;
  virtual std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(
      const QString& sourceKind) = 0;
  virtual std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(
      const QString& destKind) = 0;

 protected:
  ~IOptionModelFactory() = default;
};

// Raises "Cast Error: ..." when the object is not a T; takes ownership.
template <class T>
std::unique_ptr<T> CheckedCast(std::unique_ptr<TObject> made) {
  if constexpr (std::is_same_v<T, TObject>) {
    return made;
  } else {
    T* typed = dynamic_cast<T*>(made.get());
    if (!typed)
      throw Exception(CastErrorText(QStringLiteral("TObject"), TypeName<T>(), made->ClassName()));
    made.release();
    return std::unique_ptr<T>(typed);
  }
}
