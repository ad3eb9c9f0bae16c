/*
 * Drives a command-line run. Arguments come from the process unless set, and informational
 * switches are answered first. Then LoadParams sets up logging, and ValidateParams and the virtual
 * Process run, each only when the step before succeeded. Logging is shared state: one
 * standard-error appender sits on both the "cmdline" and the global logger, the file appender only
 * on "cmdline", and DetachLogging takes them off at the end of Execute and in the destructor.
 * Every stage records into FOutcome, whose exit code goes to TProcess.
 */
#include "batch/cmd_line_processor.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/exception.h"
#include "base/process.h"
#include "batch/std_err_log_appender.h"
#include "db/logon_option.h"
#include "logging/file_log_appender.h"
#include "logging/log.h"
#include "logging/logger.h"

// Code points up to U+0020 (space and the C0 control characters) are cut from both ends, which
// QString::trimmed would not do for a character such as U+0001. For example, a tab, "foo", a space
// and U+0001 give "foo"; an all-blank value gives an empty string.
QString TrimParamValue(const QString& value) {
  qsizetype begin = 0;
  qsizetype end = value.size();
  while (begin < end && value.at(begin).unicode() <= 0x20) ++begin;
  while (end > begin && value.at(end - 1).unicode() <= 0x20) --end;
  return value.mid(begin, end - begin);
}

TCmdLineProcessor::TCmdLineProcessor() = default;

// The appenders owned here are destroyed after this body, so they are taken off the loggers first,
// in case Execute never reached its own DetachLogging.
TCmdLineProcessor::~TCmdLineProcessor() {
  DetachLogging();
}

void TCmdLineProcessor::SetArguments(const QStringList& arguments) {
  FArguments = arguments;
  // The flag, not an empty list, marks the arguments as set, so an explicitly empty list is kept
  // and the process arguments are not read.
  FArgumentsSet = true;
}

QString TCmdLineProcessor::UsageText() {
  return QStringLiteral(
      "Usage: tarvelo [name=value ...]\n"
      "Without arguments the interactive program starts. With arguments it runs\n"
      "without windows: it logs on, runs one action and writes to the log file.\n"
      "\n"
      "Exporting in one line (no session file needed):\n"
      "  table=NAME        export one table or view ...\n"
      "  query=SQL         ... or the result of a query ...\n"
      "  query_file=FILE   ... or of the query in FILE ...\n"
      "  file=OUT          ... into the workbook OUT (.xlsx or .xls)\n"
      "  sheet=NAME        the sheet (default: the table name; for a query the\n"
      "                    workbook's name)\n"
      "  schema=NAME       the schema of the tables (default: the connection's)\n"
      "  records_per_sheet=N  rows on a sheet, heading included, before the export\n"
      "                    goes on in a new sheet (default: as many as the format holds)\n"
      "  replace=1         write a new workbook in place of an existing file (the old\n"
      "                    one is kept as OUT.bak); without it the workbook keeps its\n"
      "                    other sheets and only the exported sheet is replaced\n"
      "  tables=A,B,C      export several tables (tables=* every table of the schema,\n"
      "                    views not included) ...\n"
      "  folder=DIR        ... each into a workbook of its own in DIR, named after it\n"
      "  file_type=xlsx|xls  the type of those workbooks (default xlsx)\n"
      "  file=OUT          ... or each into a sheet of its own in the workbook OUT\n"
      "  save_session=FILE also write the export as a session file (.uld, .ulq or\n"
      "                    .ula, added when FILE has no extension) with the connection\n"
      "                    in its [SourceDB] section, never the password; replay it\n"
      "                    with session=FILE\n"
      "  Example:\n"
      "    tarvelo dbtype=sqlite database=sample.db table=customers file=customers.xlsx\n"
      "\n"
      "Running saved work (the first given of these runs):\n"
      "  workspace=FILE    run every session file listed in FILE, one path a line\n"
      "  session=FILE      run a session file (.uld, .ulq, .uls, .ula); its [SourceDB]\n"
      "                    section is used for the logon when no connection is given\n"
      "  source_sql=FILE   run a SQL script on the source database\n"
      "  dest_sql=FILE     run a SQL script on the target database\n"
      "  sql=FILE          run a SQL script on the source (else target) database\n"
      "A one-line export (table, query, query_file or tables) runs alone: given\n"
      "together with one of these actions, or with a second one-line export, the run\n"
      "stops with status 2 (\"more than one action\"). Without connection arguments\n"
      "session and workspace runs log on with the session file's [SourceDB] section.\n"
      "\n"
      "Workbook presentation (override the session file; 1 on, 0 off):\n"
      "  typed_cells=1     date, time and date-time columns as dates with a format,\n"
      "                    boolean columns as TRUE/FALSE cells\n"
      "  header_style=1    the header row bold, with a light fill and a bottom border\n"
      "  freeze_header=1   the header row frozen on every sheet written\n"
      "  auto_filter=1     an autofilter over the rows of every sheet written\n"
      "  column_widths=1   each column as wide as its longest text (at most 60)\n"
      "  long_numbers_as_text=1  integers of more than 15 digits kept as text\n"
      "\n"
      "Other arguments:\n"
      "  logfile=FILE      append every message of the run to FILE\n"
      "  quiet=1           no progress line (it is shown only when standard error is\n"
      "                    a terminal: rows, percent, rows per second, time left)\n"
      "  dbtype=KIND       database kind: mssql (default), sqlite, postgres, mysql\n"
      "                    (MariaDB and MySQL) or odbc\n"
      "  mssql_server= mssql_port= mssql_auth= mssql_username= mssql_password=\n"
      "  mssql_database=   SQL Server connection (aliases: server, port, auth,\n"
      "                    username, password, database)\n"
      "  sqlite_database=  SQLite database file (alias: database)\n"
      "  pg_server= pg_port= pg_username= pg_password= pg_database= pg_sslmode=\n"
      "                    PostgreSQL connection (aliases: server, port, username,\n"
      "                    password, database)\n"
      "  mysql_server= mysql_port= mysql_username= mysql_password= mysql_database=\n"
      "  mysql_sslmode=    MariaDB/MySQL connection (port 3306 by default; SSL modes\n"
      "                    disabled, preferred, required; aliases: server, port,\n"
      "                    username, password, database)\n"
      "  odbc_connect=     a whole ODBC connection string, or\n"
      "  odbc_dsn= odbc_username= odbc_password=\n"
      "                    an ODBC data source of odbc.ini with its login\n"
      "\n"
      "Passwords: a password given as an argument (mssql_password=, pg_password=,\n"
      "mysql_password=, odbc_password=, password=) can be read by every user of this\n"
      "computer in the list of running processes. Leave it out and set it in the\n"
      "environment instead:\n"
      "  TARVELO_MSSQL_PASSWORD  for SQL Server\n"
      "  TARVELO_PG_PASSWORD     for PostgreSQL\n"
      "  TARVELO_MYSQL_PASSWORD  for MariaDB/MySQL\n"
      "  TARVELO_ODBC_PASSWORD   for ODBC\n"
      "These are also used when a session file's [SourceDB] section holds no password.\n"
      "\n"
      "Exit status:\n"
      "  0  everything ran and every item ended \"Success\"\n"
      "  1  the run finished, but an item ended \"Partly\" or \"Failed\"\n"
      "     (or a SQL statement failed)\n"
      "  2  nothing could run: logon failed, session, workspace or SQL file\n"
      "     missing or invalid, log file not writable (or a FIFO, or a file\n"
      "     of the run: the SQLite database, a workbook, a session file),\n"
      "     unknown argument,\n"
      "     unknown database type, more than one action, one-line export\n"
      "     arguments that make no export, or no action given (\"nothing to run\")\n"
      "Errors are also written to standard error.\n"
      "\n"
      "  -h, --help        show this text\n"
      "  --version         show the version\n");
}

// Each argument is trimmed and compared whole, and the first switch in argument order wins, so
// "--version -h" prints only the version. The text goes out in the local 8-bit encoding.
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
    // An answered switch ends the run with success before any logging is attached.
    TProcess::SetExitCode(TRunOutcome::kSuccess);
    return true;
  }
  // The log file is opened first, so that a rejected argument is written to it.
  bool result = LoadParams() && ValidateParams();
  // Only Process is guarded here: an exception from it is reported, recorded through CouldNotRun,
  // and makes Execute return false.
  if (result) {
    try {
      result = Process();
    } catch (const std::exception& error) {
      ReportError(ExceptionMessage(error));
      FOutcome.CouldNotRun();
      result = false;
    }
  }
  // The exit code is set on every path, including a failed LoadParams, from whatever FOutcome has
  // recorded by then.
  TProcess::SetExitCode(FOutcome.ExitCode());
  DetachLogging();
  return result;
}

bool TCmdLineProcessor::LoadParams() {
  // With no arguments nothing is loaded and no logging is attached; Execute then returns false
  // with FOutcome unchanged.
  if (FArguments.isEmpty()) return false;
  FParams = FArguments;
  FLogFile = ParamValueOf(QStringLiteral("logfile"));
  FLogger = &TLog::GetLogger(QStringLiteral("cmdline"));
  // The error appender exists before the log file is checked, so a rejected log file is reported
  // on standard error through FLogger.
  AttachErrorOutput();
  // A log file that cannot be written would fail the first message of the run;
  // say so before anything runs, where the caller sees it.
  // The conflict first: opening the log creates a missing file.
  QString problem = LogFileConflict(FLogFile);
  if (problem.isEmpty()) problem = LogFileProblem(FLogFile);
  if (!problem.isEmpty()) {
    FLogger->Error(problem);
    FOutcome.CouldNotRun();
    return false;
  }
  FLogAppender = std::make_unique<TFileLogAppender>(FLogFile);
  FLogAppender->SetInfoLevel();
  // Before the standard-error appender: the file keeps the order of the log.
  FLogger->RemoveAppender(FErrorAppender.get());
  FLogger->AddAppender(FLogAppender.get());
  FLogger->AddAppender(FErrorAppender.get());
  return true;
}

namespace {

// Whether two paths name one file: the same file when both exist (links
// followed), else the same absolute path with the folder's links followed.
bool SameFile(const QString& a, const QString& b) {
  // stat failing for any reason counts as not existing. When exactly one path exists they differ;
  // when neither exists, the file names are compared as text, case-sensitively, so a log file and
  // a not-yet-created workbook with the same path are found to clash.
  struct stat sa;
  struct stat sb;
  const bool aExists = ::stat(QFile::encodeName(a).constData(), &sa) == 0;
  const bool bExists = ::stat(QFile::encodeName(b).constData(), &sb) == 0;
  if (aExists && bExists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (aExists || bExists) return false;
  const auto normal = [](const QString& path) {
    const QFileInfo info(path);
    // canonicalFilePath is empty when the folder does not exist, and then the unresolved absolute
    // folder is used.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
  };
  return normal(a) == normal(b);
}

}  // namespace

QString TCmdLineProcessor::LogFileConflict(const QString& fileName) const {
  if (fileName.isEmpty()) return QString();
  // Blank run paths are skipped. The first match names the clash, as "...: it is " followed by
  // that file's What.
  for (const TRunFile& file : FilesOfTheRun()) {
    if (file.Path.trimmed().isEmpty() || !SameFile(fileName, file.Path)) continue;
    return QStringLiteral("Can not open log file ") + fileName + QStringLiteral(": it is ") +
           file.What;
  }
  return QString();
}

QString TCmdLineProcessor::LogFileProblem(const QString& fileName) {
  if (fileName.isEmpty()) return QString();
  // Opening a FIFO to write waits until something reads it: the run would
  // hang before its first line.
  struct stat st;
  // stat follows links, so a link to a FIFO is refused as well.
  if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
    return QStringLiteral("Can not open log file ") + fileName + QStringLiteral(": it is a FIFO");
  // Append mode creates a missing file but never truncates an existing one. errno is read right
  // after fopen, before fclose can change it.
  std::FILE* file = std::fopen(QFile::encodeName(fileName).constData(), "ab");
  const int error = errno;
  if (file) {
    std::fclose(file);
    return QString();
  }
  return QStringLiteral("Can not open log file ") + fileName + QStringLiteral(": ") +
         QString::fromLocal8Bit(std::strerror(error));
}

void TCmdLineProcessor::ReportError(const QString& message) {
  // Error may throw when the file appender fails; the catch keeps ReportError from throwing, which
  // matters when it is called from Execute's catch block. FLogger must already be set, which
  // LoadParams does before Process can run.
  try {
    FLogger->Error(message);
  } catch (const std::exception& error) {
    // The log file failed; the message itself reached standard error through
    // its own appender, the failure of the log file is said here.
    std::fprintf(stderr, "%s\n", ExceptionMessage(error).toLocal8Bit().constData());
  }
}

void TCmdLineProcessor::AttachErrorOutput() {
  // Errors of the engine and the database layer are logged on "Global".
  FErrorAppender = std::make_unique<TStdErrLogAppender>();
  FLogger->AddAppender(FErrorAppender.get());
  FGlobalLogger = &TLog::GetLogger();
  FGlobalLogger->AddAppender(FErrorAppender.get());
}

void TCmdLineProcessor::DetachLogging() {
  // Every removal is null-checked, so this can run before LoadParams and from both Execute and the
  // destructor. Only FGlobalLogger is cleared, so a second call repeats the removals on FLogger.
  if (FLogger) {
    if (FLogAppender) FLogger->RemoveAppender(FLogAppender.get());
    if (FErrorAppender) FLogger->RemoveAppender(FErrorAppender.get());
  }
  if (FGlobalLogger && FErrorAppender) FGlobalLogger->RemoveAppender(FErrorAppender.get());
  FGlobalLogger = nullptr;
}

QString TCmdLineProcessor::ParamValueOf(const QString& name) const {
  // ParamValue looks in FParams, the copy LoadParams makes; only its result is trimmed here.
  return TrimParamValue(ParamValue(FParams, name));
}
