/*
 * Assembles a wizard's eight part packages. Six come from the session object factory for the
 * convert type, and the rows-select and miscellaneous parts come by class name from the session
 * class constructors. Each package is stored at its enum slot.
 */
#include "ui/framework/convert_ui_package.h"

#include "engine/factory/convert_session_object_factory.h"
#include "engine/factory/session_class_constructors.h"
#include "ui/framework/set_ui_packages.h"

namespace {

std::unique_ptr<TUIPackage> Package(std::unique_ptr<TObject> made) {
  return TakeAs<TUIPackage>(std::move(made), QStringLiteral("TObject"));
}

}  // namespace

TConvertUIPackage::TConvertUIPackage(const TConvertTypeOptions& convertType) {
  TConvertSessionObjectFactory& factory = UISessionObjectFactory();
  FParts[kSourceArea] = Package(factory.NewSourceAreaUIPackage(convertType));
  FParts[kDestArea] = Package(factory.NewDestAreaUIPackage(convertType));
  FParts[kItemMap] = Package(factory.NewItemMapUIPackage(convertType));
  FParts[kFieldMap] = Package(factory.NewFieldMapUIPackage(convertType));
  FParts[kPreview] = Package(factory.NewPreviewUIPackage(convertType));
  FParts[kRowsSelect] =
      Package(TSessionClassConstructors::Construct(QStringLiteral("TConvertRowsSelectUIPackage")));
  FParts[kExecute] = Package(factory.NewExecuteUIPackage(convertType));
  FParts[kMisc] =
      Package(TSessionClassConstructors::Construct(QStringLiteral("TConvertMiscUIPackage")));
}

TConvertUIPackage::~TConvertUIPackage() = default;

void TConvertUIPackage::FindControls(QWidget* owner) {
  // Parts find their controls in array order, source area first and miscellaneous last.
  for (const auto& part : FParts) part->FindControls(owner);
}

TBatchConvertUIPackage::TBatchConvertUIPackage(const TConvertTypeOptions& convertType)
    : TConvertUIPackage(convertType) {
  auto* consumer = dynamic_cast<IItemGridConsumer*>(FParts[kExecute].get());
  auto* provider = dynamic_cast<IItemGridProvider*>(FParts[kItemMap].get());
  // The link is made only when the execute part implements IItemGridConsumer and the item map part
  // IItemGridProvider; otherwise both parts stay unlinked and no error is raised.
  if (consumer && provider) consumer->SetItemGridProvider(provider);
}
