#pragma once
// UDBGlobalStore: the process-wide references to the database object factories.
// Set by TDBConvertApp::InitObjects, cleared by FreeObjects; not owned here (the
// application object owns them). Null when the program has no such factory.
class TDBObjectFactory;

struct TDBGlobalStore {
  static inline TDBObjectFactory* SourceDBObjectFactory = nullptr;
  static inline TDBObjectFactory* DestDBObjectFactory = nullptr;
};
