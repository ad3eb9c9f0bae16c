/*
 * Builds the set-area UI packages from the global session object factory, which
 * UISessionObjectFactory reaches and refuses to use when it is missing. Each package owns its
 * single part package and forwards FindControls to it, so the part binds to the same owner widget.
 */
#include "ui/framework/set_ui_packages.h"

#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"

TConvertSessionObjectFactory& UISessionObjectFactory() {
  // Throws rather than dereferencing a null pointer when the application has installed no factory.
  if (!TConvertGlobalStore::SessionObjectFactory)
    throw Exception(QStringLiteral("No session object factory"));
  return *TConvertGlobalStore::SessionObjectFactory;
}

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(const QString& itemType, const QString&)
    : FChoicePackage(
          TakeAs<TUIPackage>(UISessionObjectFactory().NewSourceSetChoiceUIPackage(itemType),
                             QStringLiteral("TObject"))) {}

TNItemSourceSetUIPackage::~TNItemSourceSetUIPackage() = default;

void TNItemSourceSetUIPackage::FindControls(QWidget* owner) {
  FChoicePackage->FindControls(owner);
}

TNItemDestSetUIPackage::TNItemDestSetUIPackage(const QString& destItemType)
    : FContainPackage(
          TakeAs<TUIPackage>(UISessionObjectFactory().NewDestSetContainUIPackage(destItemType),
                             QStringLiteral("TObject"))) {}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::FindControls(QWidget* owner) {
  FContainPackage->FindControls(owner);
}
