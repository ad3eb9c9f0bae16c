#pragma once
// TConvertSessionCmdHandler: runs one session file from the command line —
// the session loaded through the session object factory, its convert type made
// the current one, the factory's executor with a log outputer appending to the
// run's log file. Load failures propagate as exceptions.
//
// Execute reports whether every item of the session ended "Success".
#include <QString>

#include "base/object.h"

class TConvertSessionObjectFactory;

class TConvertSessionCmdHandler : public TObject {
 public:
  explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory& factory);

  // True when the executor got through and every item ended "Success".
  bool Execute(const QString& sessionFile, const QString& logFile);

 private:
  TConvertSessionObjectFactory& FSessionObjectFactory;
};
