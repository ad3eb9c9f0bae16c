/*
 * Keeps a process-wide, mutex-guarded map from lowercased class name to constructor function, so
 * registering, forgetting, querying and constructing all ignore letter case and may run from any
 * thread.
 */
#include "engine/factory/session_class_constructors.h"

#include <map>
#include <mutex>

#include "base/exception.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

struct TTable {
  std::mutex lock;
  std::map<QString, TSessionClassConstructors::TConstructor> constructors;
};

// A function-local static is built on its first call, so modules may register from their own
// start-up code in any order.
TTable& Table() {
  static TTable table;
  return table;
}

}  // namespace

void TSessionClassConstructors::Register(const QString& className, TConstructor constructor) {
  TTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  table.constructors[className.toLower()] = std::move(constructor);
}

void TSessionClassConstructors::Forget(const QString& className) {
  TTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  table.constructors.erase(className.toLower());
}

bool TSessionClassConstructors::IsRegistered(const QString& className) {
  TTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.constructors.count(className.toLower()) != 0;
}

std::unique_ptr<TObject> TSessionClassConstructors::Construct(
    const QString& className, const TConstructorArguments& arguments) {
  TConstructor constructor;
  {
    TTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.constructors.find(className.toLower());
    // Only the constructor is copied out under the lock; calling it afterwards lets a constructor
    // itself use this registry without blocking on the non-recursive mutex.
    if (it != table.constructors.end()) constructor = it->second;
  }
  std::unique_ptr<TObject> made = constructor ? constructor(arguments) : nullptr;
  if (!made) {
    const QString message = QStringLiteral("Can not find class type: ") + className;
    TLog::GetLogger().Error(message);
    throw Exception(message);
  }
  return made;
}
