#pragma once
// Packages of the set areas: each owns the package of its one part, made by
// the session object factory of the global store, and lets it find its
// controls on the page it is bound to.
#include <memory>

#include "ui/framework/part_package.h"

class TNItemSourceSetUIPackage : public TPartUIPackage {
 public:
  TNItemSourceSetUIPackage(const QString& itemType, const QString& setType);
  ~TNItemSourceSetUIPackage() override;
  void FindControls(QWidget* owner) override;
  TUIPackage& ChoicePackage() const { return *FChoicePackage; }

 private:
  std::unique_ptr<TUIPackage> FChoicePackage;
};

class TNItemDestSetUIPackage : public TPartUIPackage {
 public:
  explicit TNItemDestSetUIPackage(const QString& destItemType);
  ~TNItemDestSetUIPackage() override;
  void FindControls(QWidget* owner) override;
  TUIPackage& ContainPackage() const { return *FContainPackage; }

 private:
  std::unique_ptr<TUIPackage> FContainPackage;
};

// The factory of the global store; raises when the application has none.
class TConvertSessionObjectFactory;
TConvertSessionObjectFactory& UISessionObjectFactory();

// Takes ownership of a made object as T, raising the cast error otherwise.
template <class T>
std::unique_ptr<T> TakeAs(std::unique_ptr<TObject> made, const QString& expectedBase) {
  T& typed = CheckedDowncast<T>(made.get(), expectedBase);
  made.release();
  return std::unique_ptr<T>(&typed);
}
