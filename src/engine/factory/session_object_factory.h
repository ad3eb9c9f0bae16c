#pragma once
// The abstract session object factory: recognises session files, opens them,
// and makes executors and log outputers for running them.
#include <QString>
#include <memory>

#include "base/object.h"

class TTaskSession;
class TSessionExecutor;
class TOutputer;

class TSessionObjectFactory : public TObject {
 public:
  virtual bool IsSessionFile(const QString& fileName) const = 0;
  virtual std::unique_ptr<TTaskSession> OpenSession(const QString& fileName) = 0;
  virtual std::unique_ptr<TSessionExecutor> NewExecutor(const QString& fileName) = 0;
  virtual std::unique_ptr<TOutputer> NewLogOutputer(const QString& sessionFileName,
                                                    const QString& logFileName) = 0;
};
