/*
 * Constructs one wizard's controllers from the session's factory for its convert type, keeps each
 * one in FControllers with a typed pointer beside it, and then registers all of them with the form
 * mapper in creation order. Next the constructor gives each controller its part of the session's
 * models, and only after that binds each to its area of the UI package, so InitUI runs on
 * controllers that already have options. The change callbacks of the source set, destination set
 * and field map go to private handlers that notify the dependent controllers. Save, load and close
 * questions go to the save/load agent; execution and output viewing go to their controllers.
 */
#include "ui/framework/view_configuration.h"

#include "engine/factory/convert_session_object_factory.h"
#include "engine/factory/session_class_constructors.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_rows_select_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/dest_set_options.h"
#include "engine/models/item_map_options.h"
#include "engine/models/source_set_options.h"
#include "engine/session/convert_session.h"
#include "ui/framework/convert_ui_package.h"
#include "ui/framework/set_controllers.h"
#include "ui/framework/set_ui_packages.h"

namespace {

// Takes ownership of a made object as T, appends it to owner and returns a non-owning pointer. The
// pointer stays valid while owner holds the element, because the vector stores unique_ptrs and
// reallocating it does not move the controllers themselves.
template <class T>
T* Keep(std::vector<std::unique_ptr<TDataConvertController>>& owner,
        std::unique_ptr<TObject> made) {
  std::unique_ptr<T> typed = TakeAs<T>(std::move(made), QStringLiteral("TObject"));
  T* result = typed.get();
  owner.push_back(std::move(typed));
  return result;
}

}  // namespace

TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(TConvertSession& session,
                                                                   TConvertUIPackage& package)
    : FSession(session), FUIPackage(package) {
  // The agent gets the form mapper before any controller exists; the mapper is filled further
  // down.
  FSaveLoadAgent.SetFormMapper(&FFormMapper);

  TConvertSessionObjectFactory& factory = session.Factory();
  const TConvertTypeOptions& convertType = session.ConvertTypeOptions();
  FSourceSetController =
      Keep<TSourceSetController>(FControllers, factory.NewSourceSetController(convertType));
  FSourceSetController->SetOnChange([this](QObject*) { SourceSetChanged(); });
  FDestSetController =
      Keep<TDestSetController>(FControllers, factory.NewDestSetController(convertType));
  FDestSetController->SetOnChange([this](QObject*) { DestSetChanged(); });
  std::unique_ptr<TObject> itemMap = factory.NewItemMapController(convertType);
  // A convert type may have no item map: when the factory makes none, a TNullItemMapController
  // takes its place, so FItemMapController is never null and the change handlers can call it
  // without a check.
  if (!itemMap) itemMap = std::make_unique<TNullItemMapController>();
  FItemMapController = Keep<TItemMapController>(FControllers, std::move(itemMap));
  FFieldMapController =
      Keep<TFieldMapController>(FControllers, factory.NewFieldMapController(convertType));
  FFieldMapController->SetOnChange([this](QObject*) { FieldMapChanged(); });
  FPreviewController =
      Keep<TPreviewController>(FControllers, factory.NewPreviewController(convertType));
  // Rows select and misc controllers are not chosen by convert type; they are constructed by class
  // name.
  FRowsSelectController = Keep<TDataConvertController>(
      FControllers,
      TSessionClassConstructors::Construct(QStringLiteral("TConvertRowsSelectController")));
  FExecuteController =
      Keep<TExecuteController>(FControllers, factory.NewExcuteController(convertType));
  FMiscController = Keep<TDataConvertController>(
      FControllers, TSessionClassConstructors::Construct(QStringLiteral("TConvertMiscController")));

  for (const auto& controller : FControllers) FFormMapper.AddController(controller.get());

  FSaveLoadAgent.SetSession(&session);
  FSourceSetController->SetOptions(&session.SourceSet());
  FDestSetController->SetOptions(&session.DestSet());
  // The destination set follows the same source set object that the source controller edits, so
  // source changes reach it without copying.
  FDestSetController->SetSourceSetOptions(&session.SourceSet());
  FItemMapController->SetOptions(&session.ItemMap());
  // Field map and preview each read both sides: the source options of the source set and the
  // destination options of the destination set.
  FFieldMapController->SetSourceOptions(&session.SourceSet().SourceOptions());
  FFieldMapController->SetDestOptions(&session.DestSet().DestOptions());
  FPreviewController->SetSourceOptions(&session.SourceSet().SourceOptions());
  FPreviewController->SetDestOptions(&session.DestSet().DestOptions());
  FRowsSelectController->SetOptions(&session.RowsSelect());
  FExecuteController->SetSession(&session);
  FMiscController->SetOptions(&session.Misc());

  using P = TConvertUIPackage;
  FSourceSetController->InitUI(&package.Part(P::kSourceArea));
  FDestSetController->InitUI(&package.Part(P::kDestArea));
  FItemMapController->InitUI(&package.Part(P::kItemMap));
  FFieldMapController->InitUI(&package.Part(P::kFieldMap));
  FPreviewController->InitUI(&package.Part(P::kPreview));
  FRowsSelectController->InitUI(&package.Part(P::kRowsSelect));
  FExecuteController->InitUI(&package.Part(P::kExecute));
  FMiscController->InitUI(&package.Part(P::kMisc));
}

TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration() {
  // Controllers go in reverse order of creation.
  while (!FControllers.empty()) FControllers.pop_back();
}

void TConvertSessionViewConfiguration::SourceSetChanged() {
  FDestSetController->SourceSetChanged();
  FItemMapController->SourceSetChanged();
  FFieldMapController->SourceChanged();
  FPreviewController->SourceChanged();
}

void TConvertSessionViewConfiguration::DestSetChanged() {
  FItemMapController->DestSetChanged();
  FFieldMapController->DestChanged();
}

// The preview is the only controller notified of field map changes.
void TConvertSessionViewConfiguration::FieldMapChanged() {
  FPreviewController->FieldMapChanged();
}

void TConvertSessionViewConfiguration::SaveSessionOptions() {
  FFormMapper.SaveSessionOptions();
}

void TConvertSessionViewConfiguration::LoadSession(const QString& fileName) {
  FSaveLoadAgent.LoadSession(fileName);
}

bool TConvertSessionViewConfiguration::SaveSession() {
  return FSaveLoadAgent.SaveSession();
}

bool TConvertSessionViewConfiguration::CloseQuery() {
  return FSaveLoadAgent.CloseQuery();
}

bool TConvertSessionViewConfiguration::Execute() {
  return FExecuteController->Execute();
}

void TConvertSessionViewConfiguration::Stop() {
  FExecuteController->Stop();
}

void TConvertSessionViewConfiguration::ViewOutput() {
  FDestSetController->ViewOutput();
}
