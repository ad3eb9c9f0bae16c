/*
 * Keeps two name-to-creator maps behind one mutex, keyed by the lower-cased name, and builds
 * objects from them. Lookups copy the creator while holding the lock and call it after releasing
 * it, so a creator may itself register or create classes without deadlocking. A missing creator,
 * or one that returns null, goes to RaiseNotFound, which logs when a failure log is set and then
 * throws.
 */
#include "base/rtti_util.h"

#include <map>
#include <mutex>

namespace {

struct TClassTables {
  std::mutex lock;
  std::map<QString, TRttiUtil::TCreator> objects;
  std::map<QString, TRttiUtil::TComponentCreator> components;
};

TClassTables& Tables() {
  static TClassTables tables;
  return tables;
}

QString Key(const QString& qualifiedName) {
  // Lower-casing makes "UFoo.TFoo" and "ufoo.tfoo" the same entry.
  return qualifiedName.toLower();
}

}  // namespace

void TRttiUtil::RaiseNotFound(const QString& qualifiedName) {
  const QString message = QStringLiteral("Can not find class type: ") + qualifiedName;
  if (FFailureLog) FFailureLog(message);
  throw Exception(message);
}

QString CastErrorText(const QString& madeAs, const QString& expected, const QString& actual) {
  return QStringLiteral("Cast Error: ") + madeAs + QStringLiteral(" to ") + expected +
         QStringLiteral(", Real type: ") + actual;
}

void TRttiUtil::KeepClass(const QString& qualifiedName, TCreator creator) {
  TClassTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  // Assigning through operator[] replaces any earlier creator registered under the same name.
  tables.objects[Key(qualifiedName)] = std::move(creator);
}

void TRttiUtil::KeepComponentClass(const QString& qualifiedName, TComponentCreator creator) {
  TClassTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  tables.components[Key(qualifiedName)] = std::move(creator);
}

void TRttiUtil::ForgetClass(const QString& qualifiedName) {
  TClassTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  // A name is removed from both tables, whichever table it was registered in.
  tables.objects.erase(Key(qualifiedName));
  tables.components.erase(Key(qualifiedName));
}

bool TRttiUtil::IsClassKnown(const QString& qualifiedName) {
  TClassTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  const QString key = Key(qualifiedName);
  return tables.objects.count(key) != 0 || tables.components.count(key) != 0;
}

std::unique_ptr<TObject> TRttiUtil::CreateObjectByName(const QString& qualifiedName) {
  TCreator creator;
  {
    TClassTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.objects.find(Key(qualifiedName));
    if (it != tables.objects.end()) creator = it->second;
  }
  if (!creator) RaiseNotFound(qualifiedName);
  // The creator runs outside the lock; see the overview.
  std::unique_ptr<TObject> made = creator();
  if (!made) RaiseNotFound(qualifiedName);
  return made;
}

QObject* TRttiUtil::CreateComponentByName(const QString& qualifiedName, QObject* owner) {
  TComponentCreator creator;
  {
    TClassTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.components.find(Key(qualifiedName));
    if (it != tables.components.end()) creator = it->second;
  }
  if (!creator) RaiseNotFound(qualifiedName);
  // The owner is passed on unchanged; the creator decides how to use it.
  QObject* made = creator(owner);
  if (!made) RaiseNotFound(qualifiedName);
  return made;
}
