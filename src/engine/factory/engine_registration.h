#pragma once
// The conversion engine's part of the start-up registration: the session seam
// (ISessionFramePart) that makes the program's session object factory
// (TQuendrySessionObjectFactory). The core registration plugs it into the
// application frame once, before the application object exists.
#include <memory>

#include "engine/factory/session_frame_part.h"

std::shared_ptr<ISessionFramePart> NewEngineSessionPart();
