#include "batch/cmd_line_processor.h"

#include <cstdio>

#include "base/exception.h"
#include "base/process.h"
#include "batch/std_err_log_appender.h"
#include "db/logon_option.h"
#include "logging/file_log_appender.h"
#include "logging/log.h"
#include "logging/logger.h"

QString TrimParamValue(const QString& value) {
  qsizetype begin = 0;
  qsizetype end = value.size();
  while (begin < end && value.at(begin).unicode() <= 0x20) ++begin;
  while (end > begin && value.at(end - 1).unicode() <= 0x20) --end;
  return value.mid(begin, end - begin);
}

TCmdLineProcessor::TCmdLineProcessor() = default;

TCmdLineProcessor::~TCmdLineProcessor() {
  DetachLogging();
}

void TCmdLineProcessor::SetArguments(const QStringList& arguments) {
  FArguments = arguments;
  FArgumentsSet = true;
}

QString TCmdLineProcessor::UsageText() {
  return QStringLiteral(
      "Usage: tarvelo [name=value ...]\n"
      "Without arguments the interactive program starts. With arguments it runs\n"
      "without windows: it logs on, runs one action and writes to the log file.\n"
      "\n"
      "Actions (the first given of these runs):\n"
      "  workspace=FILE    run every session file listed in FILE, one path a line\n"
      "  session=FILE      run a session file (.uld, .ulq, .uls, .ula); its [SourceDB]\n"
      "                    section is used for the logon when no connection is given\n"
      "  source_sql=FILE   run a SQL script on the source database\n"
      "  dest_sql=FILE     run a SQL script on the target database\n"
      "  sql=FILE          run a SQL script on the source (else target) database\n"
      "\n"
      "Other arguments:\n"
      "  logfile=FILE      append every message of the run to FILE\n"
      "  dbtype=KIND       database kind: mssql (default) or sqlite\n"
      "  mssql_server= mssql_port= mssql_auth= mssql_username= mssql_password=\n"
      "  mssql_database=   SQL Server connection (aliases: server, port, auth,\n"
      "                    username, password, database)\n"
      "  sqlite_database=  SQLite database file (alias: database)\n"
      "\n"
      "Exit status:\n"
      "  0  everything ran and every item ended \"Success\"\n"
      "  1  the run finished, but an item ended \"Partly\" or \"Failed\"\n"
      "     (or a SQL statement failed)\n"
      "  2  nothing could run: logon failed, session, workspace or SQL file\n"
      "     missing or invalid\n"
      "Errors are also written to standard error.\n"
      "\n"
      "  -h, --help        show this text\n"
      "  --version         show the version\n");
}

bool TCmdLineProcessor::AnswerInfoSwitch() const {
  for (const QString& argument : FArguments) {
    const QString name = argument.trimmed();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      std::fputs(UsageText().toLocal8Bit().constData(), stdout);
      return true;
    }
    if (name == QLatin1String("--version")) {
      std::printf("tarvelo %s\n", TARVELO_VERSION);
      return true;
    }
  }
  return false;
}

bool TCmdLineProcessor::Execute() {
  if (!FArgumentsSet) FArguments = TProcess::Arguments();
  if (AnswerInfoSwitch()) {
    TProcess::SetExitCode(TRunOutcome::kSuccess);
    return true;
  }
  if (!ValidateParams() || !LoadParams()) return false;
  bool result = false;
  try {
    result = Process();
  } catch (const std::exception& error) {
    FLogger->Error(ExceptionMessage(error));
    FOutcome.CouldNotRun();
    result = false;
  }
  TProcess::SetExitCode(FOutcome.ExitCode());
  DetachLogging();
  return result;
}

bool TCmdLineProcessor::LoadParams() {
  if (FArguments.isEmpty()) return false;
  FParams = FArguments;
  FLogFile = ParamValueOf(QStringLiteral("logfile"));
  FLogAppender = std::make_unique<TFileLogAppender>(FLogFile);
  FLogAppender->SetInfoLevel();
  FLogger = &TLog::GetLogger(QStringLiteral("cmdline"));
  FLogger->AddAppender(FLogAppender.get());
  AttachErrorOutput();
  return true;
}

void TCmdLineProcessor::AttachErrorOutput() {
  // Errors of the engine and the database layer are logged on "Global".
  FErrorAppender = std::make_unique<TStdErrLogAppender>();
  FLogger->AddAppender(FErrorAppender.get());
  FGlobalLogger = &TLog::GetLogger();
  FGlobalLogger->AddAppender(FErrorAppender.get());
}

void TCmdLineProcessor::DetachLogging() {
  if (FLogger) {
    if (FLogAppender) FLogger->RemoveAppender(FLogAppender.get());
    if (FErrorAppender) FLogger->RemoveAppender(FErrorAppender.get());
  }
  if (FGlobalLogger && FErrorAppender) FGlobalLogger->RemoveAppender(FErrorAppender.get());
  FGlobalLogger = nullptr;
}

QString TCmdLineProcessor::ParamValueOf(const QString& name) const {
  return TrimParamValue(ParamValue(FParams, name));
}
