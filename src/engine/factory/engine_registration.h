#pragma once
// Start-up registration of the conversion engine: plugs the program's session
// object factory (TQuendrySessionObjectFactory) into the application frame.
// Called once from the core registration before the application object exists.
void RegisterEngineClasses();
