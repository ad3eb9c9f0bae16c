#include "engine/factory/engine_registration.h"

#include "app/app_parts.h"
#include "engine/factory/quendry_session_object_factory.h"

namespace {

class TEngineSessionPart : public ISessionFramePart {
 public:
  TOwned<TConvertSessionObjectFactory> NewQuendrySessionObjectFactory() override {
    return Owned<TConvertSessionObjectFactory>(new TQuendrySessionObjectFactory());
  }
};

}  // namespace

void RegisterEngineClasses() {
  TAppParts::SetSessionPart(std::make_shared<TEngineSessionPart>());
}
