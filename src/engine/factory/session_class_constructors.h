#pragma once
// Classes that the session object factory constructs directly with arguments:
// the shape-specific classes (set options and controllers per shape, wizards,
// execute pages) and the kinds whose constructor takes the kind ("FileDestOptions"
// gets the destination kind). Creation by name (TRttiUtil) only knows
// parameterless constructors, and core cannot name classes of ui/ or of other
// modules, so each module registers a constructor here from its registration
// function, under the full class name ("TFileDestOptions").
//
// Construct raises "Can not find class type: " + name for an unregistered name.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/object.h"

struct TConstructorArguments {
  QStringList Texts;        // kinds and set types, in constructor order
  QList<TObject*> Objects;  // objects handed to the constructor (not owned)
  QList<bool> Flags;        // switches handed to the constructor
};

class TSessionClassConstructors {
 public:
  using TConstructor = std::function<std::unique_ptr<TObject>(const TConstructorArguments&)>;

  static void Register(const QString& className, TConstructor constructor);
  static void Forget(const QString& className);
  static bool IsRegistered(const QString& className);
  static std::unique_ptr<TObject> Construct(const QString& className,
                                            const TConstructorArguments& arguments = {});
};
