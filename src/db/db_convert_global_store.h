#pragma once
// UDBConvertGlobalStore: the source and destination convert object factories
//. Set by TDBConvertApp::InitObjects, cleared by FreeObjects; not owned.
class TDBConvertObjectFactory;

struct TDBConvertGlobalStore {
  static inline TDBConvertObjectFactory* SourceConvertObjectFactory = nullptr;
  static inline TDBConvertObjectFactory* DestConvertObjectFactory = nullptr;
};
