#pragma once
// The checks of the "Save Session" dialog, run by its OK and batch buttons:
// the name as typed is completed to the file the session is saved to.
//   1. empty after trimming: "Please choose/enter session file.";
//   2. a bare name (no folder part) has its blanks turned into "_" and is put
//      into the "Tarvelo" folder under the user's documents folder (created);
//   3. without an extension, "." + the default extension is appended;
//   4. for a file that does not exist yet, its folder must take a new file
//      (nothing is written under the name); failing that: "Can not create Session file "
//      + quoted name + ": " + the system's message + ", please select another file.".
// A failed check raises ESessionFileName with that text.
#include <QString>

#include "base/exception.h"

class ESessionFileName : public Exception {
 public:
  using Exception::Exception;
};

// The documents folder + "/Tarvelo", created when missing.
QString SessionDocumentsFolder();

QString CompleteSessionFileName(const QString& typed, const QString& defaultExt);
