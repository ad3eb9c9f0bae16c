#pragma once
// Turns the lines of a run into text: Output appends a line, with a timestamp,
// to the log file (when one is set). Subclasses show the lines elsewhere too.
#include <QString>

#include "base/object.h"

class TOutputer : public TObject {
 public:
  // Binds the outputer to what it reports on.
  virtual void Attach() = 0;
  virtual void Clear() {}
  // Appends the text as one timestamped line to the log file; a failure to
  // write it raises the input/output error.
  virtual void Output(const QString& text);

  void SetLogFile(const QString& fileName) { FLogFile = fileName; }
  const QString& LogFile() const { return FLogFile; }

 protected:
  QString FLogFile;
};
