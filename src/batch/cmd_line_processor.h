#pragma once
// TCmdLineProcessor: the base of the command-line run. It takes the process
// arguments (name=value each; names match without regard to letter case, the
// first occurrence counts, values lose surrounding blanks and control
// characters; an argument without "=" is never matched), opens the log file
// named by "logfile" on the logger "cmdline" (threshold info; nothing is
// written without it) and runs the virtual Process inside an exception guard:
// an escaping exception is logged at error level and Execute returns false.
//
// The log file is checked before anything runs: one that cannot be opened
// ("Can not open log file " + path + ": " + reason), a FIFO (whose writer
// would wait for a reader), or a file of the run itself (the source database,
// a target workbook, a session file: FilesOfTheRun) ends the run with exit
// status 2 before a line is written. ValidateParams runs after the log is open, so that its
// complaints reach the log file too. Error-level lines also go to standard error, one line each.
// "--help"/"-h" and "--version" print the usage text or the version on standard output and do
// nothing else. The outcome of the run (exit status, see run_outcome.h) is handed to the
// application through TProcess::SetExitCode.
//
// The session object factory is not owned; the processor owns its arguments
// and its appenders.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/object.h"
#include "batch/run_outcome.h"

class TConvertSessionObjectFactory;
class TFileLogAppender;
class TLogger;
class TStdErrLogAppender;

class TCmdLineProcessor : public TObject {
 public:
  TCmdLineProcessor();
  ~TCmdLineProcessor() override;

  bool Execute();
  // The arguments after the program path; TProcess::Arguments() unless set.
  void SetArguments(const QStringList& arguments);
  void SetSessionObjectFactory(TConvertSessionObjectFactory* factory) {
    FSessionObjectFactory = factory;
  }

  const QStringList& Params() const { return FParams; }
  const QString& LogFile() const { return FLogFile; }
  int ExitCode() const { return FOutcome.ExitCode(); }

  // The short usage text of --help.
  static QString UsageText();

  // A file the run reads or writes, and what it is to the run ("the source
  // database").
  struct TRunFile {
    QString Path;
    QString What;
  };

 protected:
  virtual bool ValidateParams() { return true; }
  bool LoadParams();
  virtual bool Process() { return true; }

  // The value of the first argument of that name, trimmed; empty when absent.
  QString ParamValueOf(const QString& name) const;
  // Logs at error level; when the log file itself fails, its failure goes to
  // standard error (the message reached it already).
  void ReportError(const QString& message);
  // Empty when the log file can be appended to (it is created when missing),
  // else "Can not open log file " + path + ": " + the system's reason, or
  // ": it is a FIFO" for a named pipe.
  static QString LogFileProblem(const QString& fileName);
  // The files of the run that the log file must not be; none by default.
  virtual QList<TRunFile> FilesOfTheRun() const { return {}; }
  // "Can not open log file " + path + ": it is " + what, when the log file is
  // one of FilesOfTheRun (the same file, or the same path for one that does
  // not exist yet); empty otherwise.
  QString LogFileConflict(const QString& fileName) const;

  QStringList FParams;
  QString FLogFile;
  TConvertSessionObjectFactory* FSessionObjectFactory = nullptr;
  TLogger* FLogger = nullptr;
  std::unique_ptr<TFileLogAppender> FLogAppender;
  TRunOutcome FOutcome;

 private:
  // True when an informational switch was given and answered.
  bool AnswerInfoSwitch() const;
  void AttachErrorOutput();
  void DetachLogging();

  QStringList FArguments;
  bool FArgumentsSet = false;
  std::unique_ptr<TStdErrLogAppender> FErrorAppender;
  TLogger* FGlobalLogger = nullptr;
};

// A command-line value without leading and trailing blanks and control characters.
QString TrimParamValue(const QString& value);
