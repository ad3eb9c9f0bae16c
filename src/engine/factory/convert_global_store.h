#pragma once
// UConvertGlobalStore: the session object factory (set during construction of the
// application object), the convert type of the session being run or edited (set
// by the wizard, and the command-line session handler; not
// owned) and the application's UseStandardDateTimeText. Not owned here.
class TConvertSessionObjectFactory;
class TConvertTypeOptions;

struct TConvertGlobalStore {
  static inline TConvertSessionObjectFactory* SessionObjectFactory = nullptr;
  static inline TConvertTypeOptions* ConvertType = nullptr;
  static inline bool UseStandardDateTimeText = false;
};
