#pragma once
// Registers the classes of the wizard framework and pages with the creation by
// name (TRttiUtil: pages as components, parameterless part classes) and with
// the session object factory's constructors (classes that take a kind, the
// shape classes). Called once by RegisterUiClasses at start-up.
void RegisterPageClasses();
