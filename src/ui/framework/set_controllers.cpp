/*
 * Builds the composite controllers of the source and destination areas. Each constructor asks the
 * global session object factory for its child controllers, takes ownership through TakeAs so that
 * a child of the wrong type fails at construction, and registers the child with AddSubController.
 * SetOptions first downcasts the incoming model to the set-options type that matches the
 * controller, gives it to the base class, then hands each child its matching part of that model.
 * InitUIForSubControllers gives the child either the set's own package or one part of a downcast
 * set package. Destination set controllers pass source loads and changes to their destination
 * controller only after SetSourceSetOptions has given them a source set.
 */
#include "ui/framework/set_controllers.h"

#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/1_item_dest_set_options.h"
#include "engine/models/1_item_source_set_options.h"
#include "engine/models/n_item_dest_set_options.h"
#include "engine/models/n_item_source_set_options.h"
#include "ui/framework/set_ui_packages.h"

namespace {
// The expected-base name handed to TakeAs for each factory-made child below.
const QString kTObject = QStringLiteral("TObject");
}  // namespace

// --- sources ------------------------------------------------------------------

T1ItemSourceSetController::T1ItemSourceSetController(const QString& sourceType)
    : TSourceSetController(sourceType),
      FSourceController(TakeAs<TDataConvertController>(
          UISessionObjectFactory().NewSourceController(sourceType), kTObject)) {
  // The child is registered as a sub-controller but stays owned by FSourceController, so it lives
  // exactly as long as this controller.
  AddSubController(FSourceController.get());
}

T1ItemSourceSetController::~T1ItemSourceSetController() = default;

void T1ItemSourceSetController::SetOptions(TDataConvertModel* model) {
  // The model must be a T1ItemSourceSetOptions; the base gets the whole set and the child gets
  // only its source options, so both work on the same object.
  auto& options =
      CheckedDowncast<T1ItemSourceSetOptions>(model, QStringLiteral("TDataConvertModel"));
  TSourceSetController::SetOptions(&options);
  FSourceController->SetOptions(&options.SourceOptions());
}

void T1ItemSourceSetController::InitUIForSubControllers() {
  FSourceController->InitUI(FUIPackage);
}

TNItemSourceSetController::TNItemSourceSetController(const QString& itemType,
                                                     const QString& setType)
    : TSourceSetController(itemType),
      FSetType(setType),
      FChoiceController(TakeAs<TDataConvertController>(
          UISessionObjectFactory().NewSourceSetChoiceController(itemType), kTObject)) {
  // Only a choice controller that is also a TSourceController learns the set type; a choice
  // controller of any other kind is kept without it.
  if (auto* source = dynamic_cast<TSourceController*>(FChoiceController.get()))
    source->SetSetType(setType);
  AddSubController(FChoiceController.get());
}

TNItemSourceSetController::~TNItemSourceSetController() = default;

void TNItemSourceSetController::SetOptions(TDataConvertModel* model) {
  auto& options =
      CheckedDowncast<TNItemSourceSetOptions>(model, QStringLiteral("TDataConvertModel"));
  TSourceSetController::SetOptions(&options);
  FChoiceController->SetOptions(&options.Choice());
}

void TNItemSourceSetController::SaveOptions() {
  auto* options = dynamic_cast<TNItemSourceSetOptions*>(FOptions);
  // The selection is left untouched when FOptions is not an N-item source set or holds no items;
  // otherwise item 0 becomes the selected item, whatever was chosen before.
  if (options && options->ItemCount() > 0) options->SelectItem(0);
}

void TNItemSourceSetController::InitUIForSubControllers() {
  // The package bound to this controller must be a TNItemSourceSetUIPackage, and the choice child
  // gets only its choice part, not the whole package.
  auto& package =
      CheckedDowncast<TNItemSourceSetUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FChoiceController->InitUI(&package.ChoicePackage());
}

// --- destinations ---------------------------------------------------------------

T1ItemDestSetController::T1ItemDestSetController(const QString& destType)
    : TDestSetController(destType),
      FDestController(
          TakeAs<TDestController>(UISessionObjectFactory().NewDestController(destType), kTObject)) {
  AddSubController(FDestController.get());
}

T1ItemDestSetController::~T1ItemDestSetController() = default;

void T1ItemDestSetController::SetOptions(TDataConvertModel* model) {
  auto& options = CheckedDowncast<T1ItemDestSetOptions>(model, QStringLiteral("TDataConvertModel"));
  TDestSetController::SetOptions(&options);
  FDestController->SetOptions(&options.DestOptions());
}

void T1ItemDestSetController::InitUIForSubControllers() {
  FDestController->InitUI(FUIPackage);
}

void T1ItemDestSetController::LoadOptions() {
  // Nothing happens until SetSourceSetOptions has supplied a source set; after that the
  // destination controller gets that set's source options.
  if (FSourceSetOptions) FDestController->SourceLoaded(FSourceSetOptions->SourceOptions());
}

void T1ItemDestSetController::SourceSetChanged() {
  if (FSourceSetOptions) FDestController->SourceChanged(FSourceSetOptions->SourceOptions());
}

void T1ItemDestSetController::ViewOutput() {
  FDestController->ViewOutput();
}

TNItemDestSetController::TNItemDestSetController(const QString& destItemType)
    : TDestSetController(destItemType),
      FContainController(TakeAs<TDataConvertController>(
          UISessionObjectFactory().NewDestSetContainController(destItemType), kTObject)),
      FDestController(TakeAs<TDestController>(
          UISessionObjectFactory().NewDestController(destItemType), kTObject)) {
  // Only the container controller is a sub-controller; FDestController is made from the same item
  // type and gets options in SetOptions, but it is not registered.
  AddSubController(FContainController.get());
}

TNItemDestSetController::~TNItemDestSetController() = default;

void TNItemDestSetController::SetOptions(TDataConvertModel* model) {
  auto& options = CheckedDowncast<TNItemDestSetOptions>(model, QStringLiteral("TDataConvertModel"));
  TDestSetController::SetOptions(&options);
  // Both children work on parts of the same N-item destination set: the container on its container
  // options, the destination controller on its destination options.
  FContainController->SetOptions(&options.Container());
  FDestController->SetOptions(&options.DestOptions());
}

void TNItemDestSetController::InitUIForSubControllers() {
  auto& package = CheckedDowncast<TNItemDestSetUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FContainController->InitUI(&package.ContainPackage());
}

void TNItemDestSetController::LoadOptions() {
  if (FSourceSetOptions) FDestController->SourceLoaded(FSourceSetOptions->SourceOptions());
}

void TNItemDestSetController::SourceSetChanged() {
  // As in the one-item set, a change before any source set was supplied is ignored.
  if (FSourceSetOptions) FDestController->SourceChanged(FSourceSetOptions->SourceOptions());
}

void TNItemDestSetController::ViewOutput() {
  FDestController->ViewOutput();
}
