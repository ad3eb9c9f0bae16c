#pragma once
// The composite controllers of the source and destination areas. Each creates
// its children through the session object factory of the global store for the
// kind it was made for, owns them, and hands them the parts of its model.
//
//   T1ItemSourceSetController(kind)   one source controller on the set's
//                                     source options, with the set's package;
//   TNItemSourceSetController(kind, setType)  one set-choice controller on the
//                                     set's choice options and the choice
//                                     package of a TNItemSourceSetUIPackage;
//   T1ItemDestSetController(kind)     one destination controller on the set's
//                                     destination options;
//   TNItemDestSetController(kind)     one container controller on the set's
//                                     container options and the container
//                                     package of a TNItemDestSetUIPackage.
#include <memory>

#include "ui/framework/part_controllers.h"

class TSourceSetOptions;

class TSourceSetController : public TDataConvertController {
 public:
  explicit TSourceSetController(const QString& sourceType) : FSourceType(sourceType) {}
  const QString& SourceType() const { return FSourceType; }
  // The controller whose commit stores the chosen items (N-item sets), else null.
  virtual TDataConvertController* ChoiceController() const { return nullptr; }

 protected:
  QString FSourceType;
};

class T1ItemSourceSetController : public TSourceSetController {
 public:
  explicit T1ItemSourceSetController(const QString& sourceType);
  ~T1ItemSourceSetController() override;
  void SetOptions(TDataConvertModel* model) override;
  void InitUIForSubControllers() override;
  TDataConvertController& SourceController() const { return *FSourceController; }

 private:
  std::unique_ptr<TDataConvertController> FSourceController;
};

class TNItemSourceSetController : public TSourceSetController {
 public:
  TNItemSourceSetController(const QString& itemType, const QString& setType);
  ~TNItemSourceSetController() override;
  void SetOptions(TDataConvertModel* model) override;
  // Points the source options at the first chosen item, so the pages that
  // follow propose names and columns from it.
  void SaveOptions() override;
  void InitUIForSubControllers() override;
  TDataConvertController* ChoiceController() const override { return FChoiceController.get(); }
  const QString& SetType() const { return FSetType; }

 private:
  QString FSetType;
  std::unique_ptr<TDataConvertController> FChoiceController;
};

class TDestSetController : public TDataConvertController {
 public:
  explicit TDestSetController(const QString& destType) : FDestType(destType) {}
  const QString& DestType() const { return FDestType; }
  // The source set whose changes the destination follows (not owned).
  void SetSourceSetOptions(TSourceSetOptions* sourceSet) { FSourceSetOptions = sourceSet; }
  // The source changed: the destination controller proposes names from it.
  virtual void SourceSetChanged() {}
  virtual void ViewOutput() {}

 protected:
  QString FDestType;
  TSourceSetOptions* FSourceSetOptions = nullptr;
};

class T1ItemDestSetController : public TDestSetController {
 public:
  explicit T1ItemDestSetController(const QString& destType);
  ~T1ItemDestSetController() override;
  void SetOptions(TDataConvertModel* model) override;
  void InitUIForSubControllers() override;
  // Tells the destination controller the loaded source.
  void LoadOptions() override;
  void SourceSetChanged() override;
  void ViewOutput() override;
  TDestController& DestController() const { return *FDestController; }

 private:
  std::unique_ptr<TDestController> FDestController;
};

class TNItemDestSetController : public TDestSetController {
 public:
  explicit TNItemDestSetController(const QString& destItemType);
  ~TNItemDestSetController() override;
  void SetOptions(TDataConvertModel* model) override;
  void InitUIForSubControllers() override;
  // Tells the destination controller the loaded source.
  void LoadOptions() override;
  void SourceSetChanged() override;
  void ViewOutput() override;

 private:
  std::unique_ptr<TDataConvertController> FContainController;
  // Kept for the destination options; not a child.
  std::unique_ptr<TDestController> FDestController;
};
