#pragma once
// The session seam of the application frame (app/app_parts.h): how the frame gets
// the program's session object factory without including it. Implemented here
// (engine_registration.cpp); the frame's registration plugs it in.
#include "base/owned.h"

class TConvertSessionObjectFactory;  // the program's is TQuendrySessionObjectFactory

class ISessionFramePart {
 public:
  virtual ~ISessionFramePart() = default;
  // TQuendry::CreateSessionObjectFactory: a new TQuendrySessionObjectFactory.
  virtual TOwned<TConvertSessionObjectFactory> NewQuendrySessionObjectFactory() = 0;
};
