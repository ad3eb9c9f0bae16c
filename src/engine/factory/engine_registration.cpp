/*
 * Supplies the engine's session seam; each call to its factory method makes a fresh
 * TQuendrySessionObjectFactory, handed over as its generic base.
 */
#include "engine/factory/engine_registration.h"

#include "engine/factory/quendry_session_object_factory.h"

namespace {

class TEngineSessionPart : public ISessionFramePart {
 public:
  TOwned<TConvertSessionObjectFactory> NewQuendrySessionObjectFactory() override {
    return Owned<TConvertSessionObjectFactory>(new TQuendrySessionObjectFactory());
  }
};

}  // namespace

std::shared_ptr<ISessionFramePart> NewEngineSessionPart() {
  return std::make_shared<TEngineSessionPart>();
}
