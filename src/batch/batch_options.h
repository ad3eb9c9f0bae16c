#pragma once
// TBatchOptions: the values of one batch file that replays a session — the
// argument name of the session file ("session"), the session file, the log
// file and the batch file — and the message of the last failed check.
// TLogonBatchOptions adds the application's connection settings (not owned;
// the target's is absent in this program), which are stored in the session
// file's "SourceDB"/"TargetDB" sections so that the run logs on from there.
//
// The batch file is one call line: the executable in double quotes, two
// blanks, session="..." logfile="...". On Linux it is a POSIX shell script
// (first line "#!/bin/sh", LF line ends, mode 0755) whose values are escaped
// for the shell's double quotes, so no path can inject a command; on Windows a
// ".bat" file with CRLF line ends.
#include <QString>

#include "base/object.h"

class TDBLogonOption;

class TBatchOptions : public TObject {
 public:
  QString FParamName = QStringLiteral("session");
  QString FSessionFile;
  QString FLogFile;
  QString FBatchFile;
  QString FErrorText;

  // False with FErrorText set: "Please enter session file name.", "Please
  // enter log file name." or "Please enter batch file name.".
  virtual bool Validate();
  // The session file, and beside it the log file and the batch file of the same
  // base name (".log", and ".sh" on Linux or ".bat" on Windows).
  void DeriveFromSessionFile(const QString& sessionFile);
  // The call line without its line end.
  QString BatchLine(const QString& executablePath) const;
  // The whole batch file text for the platform.
  QString BatchText(const QString& executablePath) const;

  // "sh" on Linux, "bat" on Windows; and the file dialog filter.
  static QString DefaultExtension();
  static QString FileFilter();
};

class TLogonBatchOptions : public TBatchOptions {
 public:
  TDBLogonOption* FSourceLogonOption = nullptr;
  TDBLogonOption* FDestLogonOption = nullptr;

  // The settings' own checks first, then the file names.
  bool Validate() override;
  // Stores the connection settings in the session file, then writes the batch
  // file (replacing one that exists) calling the running executable. File
  // errors raise Exception.
  void WriteBatchFile();
  void WriteBatchFile(const QString& executablePath);
};

// The running executable's full path.
QString CurrentExecutablePath();

// The first `password="..."` in command-line arguments with the value shown as
// six asterisks; the rest of the text as it is.
QString MaskPassword(const QString& cmdLineParams);
