#pragma once
// UDBConvertGlobalStore: the source and destination convert object factories
// (Part 3.4). Set by TDBConvertApp::InitObjects, cleared by FreeObjects; not owned.
class TDBConvertObjectFactory;

struct TDBConvertGlobalStore {
  static inline TDBConvertObjectFactory* SourceConvertObjectFactory = nullptr;
  static inline TDBConvertObjectFactory* DestConvertObjectFactory = nullptr;
};
