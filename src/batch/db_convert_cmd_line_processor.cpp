/*
 * Checks command-line arguments and runs the one action they ask for. ValidateParams checks every
 * name=value argument against the known names and then calls ActionProblem. Process logs on to the
 * databases, creates a terminal progress line when allowed, and then dispatches in a fixed order:
 * one-line export, workspace, session, and then source_sql, dest_sql and sql. Each runner records
 * its result in FOutcome. FSessionFile is shared state: Process sets it before logon so
 * LogonDatabases can read its sections, and RunWorkspace resets it for each listed line before
 * calling RunSession.
 */
#include "batch/db_convert_cmd_line_processor.h"

#include <QFileInfo>
#include <algorithm>

#include "base/exception.h"
#include "base/ini_file.h"
#include "base/text_file.h"
#include "batch/convert_session_cmd_handler.h"
#include "batch/one_line_export.h"
#include "batch/presentation_arguments.h"
#include "batch/terminal_progress.h"
#include "db/db_logon.h"
#include "db/db_logon_option.h"
#include "db/db_object_factory.h"
#include "db/sql_executor.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/session/convert_session.h"
#include "logging/logger.h"

namespace {

const QString kSourceDB = QStringLiteral("SourceDB");
const QString kTargetDB = QStringLiteral("TargetDB");

// The argument names of the designed run (letter case ignored): the log, the
// actions, the database kind and the connection of every kind. The one-line
// export adds its own (TOneLineExport), the run its switches (kRunSwitches)
// and the workbook presentation switches (presentation_arguments.h).
const char* const kKnownArguments[] = {"logfile",        "session",         "workspace",
                                       "source_sql",     "dest_sql",        "sql",
                                       "dbtype",         "mssql_server",    "mssql_port",
                                       "mssql_auth",     "mssql_username",  "mssql_password",
                                       "mssql_database", "server",          "port",
                                       "auth",           "username",        "password",
                                       "database",       "sqlite_database", "pg_server",
                                       "pg_port",        "pg_username",     "pg_password",
                                       "pg_database",    "pg_sslmode",      "mysql_server",
                                       "mysql_port",     "mysql_username",  "mysql_password",
                                       "mysql_database", "mysql_sslmode",   "odbc_connect",
                                       "odbc_dsn",       "odbc_username",   "odbc_password"};

// The actions of the designed run, in their order of precedence.
const char* const kActions[] = {"workspace", "session", "source_sql", "dest_sql", "sql"};

// Switches of every run ("1" on, "0" or missing off).
const char* const kRunSwitches[] = {"quiet"};

// The name list is rebuilt on every call, and matching ignores case, so "LogFile=x" is accepted.
bool IsKnownArgument(const QString& name) {
  const QStringList known = TDBConvertCmdLineProcessor::KnownArgumentNames();
  return known.contains(name, Qt::CaseInsensitive);
}

// True for text that holds control characters a line list never has: the
// file is not a list of paths but something else (a binary file).
bool HoldsBinary(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // A single such character anywhere, for example NUL, marks the whole text binary; only tab,
    // line feed, carriage return and form feed pass.
    if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') return true;
  }
  return false;
}

// The lines of a text file as a list editor keeps them: a final line break
// ends the last line rather than starting an empty one.
QStringList TextLines(const QString& text) {
  // Example: "a\r\nb\r\n" splits into "a\r", "b\r" and ""; the carriage returns are chopped and
  // the trailing empty entry is dropped, giving ["a","b"]. Only one trailing empty line goes, so
  // "a\n\n" gives ["a",""].
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

TDBConvertCmdLineProcessor::TDBConvertCmdLineProcessor() = default;

QStringList TDBConvertCmdLineProcessor::KnownArgumentNames() {
  QStringList names;
  for (const char* known : kKnownArguments) names.append(QLatin1String(known));
  for (const char* known : kRunSwitches) names.append(QLatin1String(known));
  return names + PresentationArgumentNames() + TOneLineExport::SourceArguments() +
         TOneLineExport::SettingArguments();
}

TDBConvertCmdLineProcessor::~TDBConvertCmdLineProcessor() = default;

namespace {

// A session file's target workbook and, for a SQLite source, its database.
void AddSessionFiles(const QString& session, QList<TCmdLineProcessor::TRunFile>& files) {
  // A path that is not an existing file adds nothing, not even itself; RunSession reports it
  // later.
  if (!QFileInfo(session).isFile()) return;
  files.append({session, QStringLiteral("the session file")});
  const TIniFile ini(session);
  // This entry is appended even when the key is absent, which gives an empty path.
  files.append({ini.ReadString(QStringLiteral("Unload"), QStringLiteral("DestFile"), QString()),
                QStringLiteral("the target workbook")});
  // Another kind's database is a name on a server, not a file here.
  const QString kind = ini.ReadString(kSourceDB, QStringLiteral("DBType"), QString());
  // This is a substring match that ignores case, so any DBType containing "sqlite" counts as a
  // file database.
  if (kind.contains(QLatin1String("sqlite"), Qt::CaseInsensitive))
    files.append({ini.ReadString(kSourceDB, QStringLiteral("Database"), QString()),
                  QStringLiteral("the source database")});
}

}  // namespace

QList<TCmdLineProcessor::TRunFile> TDBConvertCmdLineProcessor::FilesOfTheRun() const {
  QList<TRunFile> files;
  // Both names are checked independently, so the same path given under both is listed twice.
  for (const char* name : {"sqlite_database", "database"}) {
    // A file that exists: for a server the name is a database's, not a path.
    const QString database = ParamValueOf(QLatin1String(name));
    if (QFileInfo(database).isFile())
      files.append({database, QStringLiteral("the source database")});
  }
  // This and the next entries are appended unconditionally, so an absent argument still gives an
  // entry with an empty path.
  files.append({ParamValueOf(QStringLiteral("file")), QStringLiteral("the target workbook")});
  files.append({ParamValueOf(QStringLiteral("query_file")), QStringLiteral("the query file")});
  for (const char* name : {"sql", "source_sql", "dest_sql"})
    files.append({ParamValueOf(QLatin1String(name)), QStringLiteral("the SQL file")});
  AddSessionFiles(ParamValueOf(QStringLiteral("session")), files);
  const QString workspace = ParamValueOf(QStringLiteral("workspace"));
  if (QFileInfo(workspace).isFile()) {
    files.append({workspace, QStringLiteral("the workspace file")});
    TTextFileContent content;
    // An unreadable or binary workspace lists only itself. Lines are trimmed here, while
    // RunWorkspace keeps an untrimmed line whose exact file exists.
    if (ReadTextFile(workspace, content) && !HoldsBinary(content.Text))
      for (const QString& line : TextLines(content.Text))
        if (!line.trimmed().isEmpty()) AddSessionFiles(line.trimmed(), files);
  }
  return files;
}

bool TDBConvertCmdLineProcessor::ValidateParams() {
  bool valid = true;
  for (const QString& param : FParams) {
    // An argument without '=' or beginning with '=' is rejected even if its name is known. "quiet"
    // alone fails, and "=x" is reported whole because its name is empty.
    const qsizetype equals = param.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? param : param.left(equals);
    if (equals > 0 && IsKnownArgument(name)) continue;
    FLogger->Error(QStringLiteral("unknown argument: ") + (name.isEmpty() ? param : name));
    valid = false;
  }
  // Action checks run only when every name is known, so the user sees unknown names first.
  if (valid) {
    const QString problem = ActionProblem();
    if (!problem.isEmpty()) {
      FLogger->Error(problem);
      valid = false;
    }
  }
  if (!valid) FOutcome.CouldNotRun();
  return valid;
}

QStringList TDBConvertCmdLineProcessor::GivenActions() const {
  QStringList given;
  for (const char* action : kActions)
    if (!ParamValueOf(QLatin1String(action)).isEmpty()) given.append(QLatin1String(action));
  return given;
}

QString TDBConvertCmdLineProcessor::ActionProblem() const {
  // An empty switch value means off; anything besides "0" or "1" stops the check at the first bad
  // switch.
  for (const char* name : kRunSwitches) {
    const QString value = ParamValueOf(QLatin1String(name));
    if (!value.isEmpty() && value != QLatin1String("0") && value != QLatin1String("1"))
      return QLatin1String(name) + QStringLiteral(" must be 0 or 1: ") + value;
  }
  const QString presentation = PresentationArgumentProblem(FParams);
  if (!presentation.isEmpty()) return presentation;
  const QStringList designed = GivenActions();
  const QStringList oneLine = TOneLineExport::GivenSources(FParams);
  // With no one-line source, a lone one-line setting such as file= is refused and named by its
  // first given setting.
  if (oneLine.isEmpty()) {
    // The designed actions keep their order of precedence among themselves.
    const QStringList settings = TOneLineExport::GivenSettings(FParams);
    if (!settings.isEmpty())
      return settings.first() +
             QStringLiteral(
                 "= belongs to a one-line export (table=, query=, query_file= or "
                 "tables=)");
    return designed.isEmpty() ? QStringLiteral("nothing to run") : QString();
  }
  // Example: table= with session= gives "more than one action: table=, session= (a one-line export
  // runs alone)"; the join adds "=, " between names and the tail supplies the last "=".
  if (oneLine.size() + designed.size() > 1)
    return QStringLiteral("more than one action: ") +
           (oneLine + designed).join(QStringLiteral("=, ")) +
           QStringLiteral("= (a one-line export runs alone)");
  // The factory is needed only to validate a one-line export; designed actions are not checked
  // against it here.
  if (!FSessionObjectFactory) return QStringLiteral("no session object factory for an export");
  return TOneLineExport(FParams).Problem(*FSessionObjectFactory);
}

bool TDBConvertCmdLineProcessor::Process() {
  // This is set before logon so SessionHasSection can read the session's [SourceDB]/[TargetDB]
  // sections.
  FSessionFile = ParamValueOf(QStringLiteral("session"));
  if (!LogonDatabases()) {
    FOutcome.LogonFailed();
    return false;
  }
  // The progress line is made only after logon succeeded; ShouldShow receives whether quiet=1 was
  // given.
  if (TTerminalProgress::ShouldShow(ParamValueOf(QStringLiteral("quiet")) == QLatin1String("1")))
    FProgress = std::make_unique<TTerminalProgress>();
  if (!TOneLineExport::GivenSources(FParams).isEmpty()) {
    RunOneLineExport();
    // Process returns true once logon succeeds, whatever the action's result, because FOutcome
    // carries that result.
    return true;
  }
  FWorkspaceFile = ParamValueOf(QStringLiteral("workspace"));
  if (!FWorkspaceFile.isEmpty()) {
    RunWorkspace();
    return true;
  }
  if (!FSessionFile.isEmpty()) {
    RunSession();
    return true;
  }
  // The first non-empty of these wins; its target word selects the database factory in RunSqlFile.
  const std::pair<const char*, const char*> sqlArguments[] = {
      {"source_sql", "source"}, {"dest_sql", "dest"}, {"sql", "check"}};
  for (const auto& [argument, target] : sqlArguments) {
    FSqlFile = ParamValueOf(QLatin1String(argument));
    if (FSqlFile.isEmpty()) continue;
    FSqlTarget = QLatin1String(target);
    RunSqlFile();
    return true;
  }
  // When no action is given, Process returns with no outcome recorded; ValidateParams normally
  // refuses such a run first.
  return true;
}

void TDBConvertCmdLineProcessor::RunOneLineExport() {
  const TOneLineExport oneLine(FParams);
  std::unique_ptr<TConvertSession> session;
  try {
    // An exception while building, adjusting or saving the session makes the run CouldNotRun
    // before anything executes.
    session = oneLine.BuildSession(*FSessionObjectFactory);
    ApplyPresentationArguments(FParams, *session);
    for (const QString& line : session->GetDefaultName().split(QStringLiteral("\r\n")))
      FLogger->Info(line);
    const QString saveFile = oneLine.SaveSessionFile(*FSessionObjectFactory);
    if (!saveFile.isEmpty()) {
      // The source logon option is passed so the saved session records the connection; it is null
      // when there is no source factory.
      oneLine.SaveSession(*session, FSourceDBObjectFactory
                                        ? &FSourceDBObjectFactory->GetLogon().GetLogonOption()
                                        : nullptr);
      FLogger->Info(QStringLiteral("Session saved: ") + saveFile);
    }
  } catch (const std::exception& error) {
    FLogger->Error(ExceptionMessage(error));
    FOutcome.CouldNotRun();
    return;
  }
  TConvertSessionCmdHandler handler(*FSessionObjectFactory);
  handler.SetProgress(FProgress.get());
  FOutcome.Ran(handler.Run(*session, FLogFile));
}

bool TDBConvertCmdLineProcessor::HasDBParams() const {
  for (const QString& param : FParams) {
    const qsizetype equals = param.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    // The lowered name is matched as a substring, so "mssql_database", "pg_server" and
    // "sqlite_database" all count as connection arguments.
    const QString name = param.left(equals).toLower();
    // ODBC names its source by a connection string or a data source name.
    if (name.contains(QLatin1String("database")) || name.contains(QLatin1String("server")) ||
        name == QLatin1String("odbc_connect") || name == QLatin1String("odbc_dsn"))
      return true;
  }
  return false;
}

bool TDBConvertCmdLineProcessor::SessionHasSection(const QString& sectionName) const {
  if (FSessionFile.isEmpty()) return false;
  return TIniFile(FSessionFile).SectionExists(sectionName);
}

bool TDBConvertCmdLineProcessor::LogonDatabase(TDBObjectFactory& factory, bool hasDBParams,
                                               const QString& section, const QString& otherSection,
                                               bool shared, const QString& missingMessage) {
  TDBLogon& logon = factory.GetLogon();
  // Once any connection argument is given, the arguments are the only source; the session's
  // sections are not tried even if this logon fails.
  if (hasDBParams) return logon.LogonFromParams(FParams);
  if (SessionHasSection(section)) return logon.LogonFromFile(FSessionFile, section);
  // A shared factory can log on from a session holding only a [TargetDB] section.
  if (shared && SessionHasSection(otherSection))
    return logon.LogonFromFile(FSessionFile, otherSection);
  FLogger->Error(missingMessage);
  return false;
}

bool TDBConvertCmdLineProcessor::LogonDatabases() {
  // With no database factories there is nothing to log on, which counts as success.
  if (!FSourceDBObjectFactory && !FDestDBObjectFactory) return true;
  // When one object serves both roles it is logged on once, trying SourceDB before TargetDB.
  const bool shared = FSourceDBObjectFactory == FDestDBObjectFactory;
  bool result = false;
  try {
    const bool hasDBParams = HasDBParams();
    if (FSourceDBObjectFactory) {
      // A failed source logon returns at once, so the target is not tried.
      if (!LogonDatabase(*FSourceDBObjectFactory, hasDBParams, kSourceDB, kTargetDB, shared,
                         QStringLiteral("Can not logon Source DB, no cmd params, no ini values.")))
        return false;
      result = true;
    }
    // For a destination-only setup the result comes from the destination logon alone; for a shared
    // factory it stays the source's result.
    if (FDestDBObjectFactory && !shared) {
      result = false;
      result =
          LogonDatabase(*FDestDBObjectFactory, hasDBParams, kTargetDB, kSourceDB, false,
                        QStringLiteral("Can not logon Target DB, no cmd params, no ini values."));
    }
  } catch (const std::exception& error) {
    FLogger->Error(ExceptionMessage(error));
    return false;
  }
  return result;
}

void TDBConvertCmdLineProcessor::RunWorkspace() {
  // exists also accepts a directory; ReadTextFile then decides.
  if (!QFileInfo::exists(FWorkspaceFile)) {
    FLogger->Error(QStringLiteral("workspace file: ") + FWorkspaceFile +
                   QStringLiteral(" not exists."));
    FOutcome.CouldNotRun();
    return;
  }
  FLogger->Info(FWorkspaceFile);
  TTextFileContent content;
  if (!ReadTextFile(FWorkspaceFile, content)) {
    FLogger->Error(QStringLiteral("workspace file: ") + FWorkspaceFile +
                   QStringLiteral(" can not be read."));
    FOutcome.CouldNotRun();
    return;
  }
  // Its bytes are never echoed: each line would come back as a session path.
  if (HoldsBinary(content.Text)) {
    FLogger->Error(QStringLiteral("workspace file: ") + FWorkspaceFile +
                   QStringLiteral(" is not a text file."));
    FOutcome.CouldNotRun();
    return;
  }
  const QStringList lines = TextLines(content.Text);
  // all_of is true on an empty list, so an empty file also counts as "nothing to run".
  if (std::all_of(lines.begin(), lines.end(),
                  [](const QString& line) { return line.trimmed().isEmpty(); })) {
    FLogger->Error(QStringLiteral("nothing to run: workspace file ") + FWorkspaceFile +
                   QStringLiteral(" lists no session file."));
    FOutcome.CouldNotRun();
    return;
  }
  for (const QString& line : lines) {
    // Blank lines are no entries; blanks around a path are not part of it
    // (unless a file of that very name exists).
    if (line.trimmed().isEmpty()) continue;
    // Example: the line " a.ini " is used as is if a file of exactly that name exists, otherwise
    // as "a.ini".
    FSessionFile = QFileInfo::exists(line) ? line : line.trimmed();
    // One session failing to load must not keep the others from running.
    try {
      RunSession();
    } catch (const std::exception& error) {
      FLogger->Error(ExceptionMessage(error));
      FOutcome.CouldNotRun();
    }
  }
}

void TDBConvertCmdLineProcessor::RunSession() {
  // isFile refuses directories and an empty path.
  if (!QFileInfo(FSessionFile).isFile()) {
    FLogger->Error(QStringLiteral("session file: ") + FSessionFile +
                   QStringLiteral(" not exists."));
    FOutcome.CouldNotRun();
    return;
  }
  FLogger->Info(FSessionFile);
  if (!FSessionObjectFactory || !FSessionObjectFactory->IsSessionFile(FSessionFile)) {
    FLogger->Error(QStringLiteral("invalid session file: ") + FSessionFile);
    FOutcome.CouldNotRun();
    return;
  }
  TConvertSessionCmdHandler handler(*FSessionObjectFactory);
  handler.SetProgress(FProgress.get());
  // The hook gets its own copy of the argument list.
  const QStringList params = FParams;
  handler.SetAdjustSession(
      [params](TConvertSession& session) { ApplyPresentationArguments(params, session); });
  FOutcome.Ran(handler.Execute(FSessionFile, FLogFile));
}

void TDBConvertCmdLineProcessor::RunSqlFile() {
  TDBObjectFactory* factory = nullptr;
  // The word "check" (from sql=) uses the source factory and falls back to the destination
  // factory.
  if (FSqlTarget == QLatin1String("source"))
    factory = FSourceDBObjectFactory;
  else if (FSqlTarget == QLatin1String("dest"))
    factory = FDestDBObjectFactory;
  else
    factory = FSourceDBObjectFactory ? FSourceDBObjectFactory : FDestDBObjectFactory;
  if (!factory) {
    FLogger->Error(
        QStringLiteral("can not execute sql file, check your parameter sql/source_sql/dest_sql."));
    FOutcome.CouldNotRun();
    return;
  }
  // A missing script would otherwise run as an empty one and count as success.
  if (!QFileInfo(FSqlFile).isFile()) {
    FLogger->Error(QStringLiteral("sql file: ") + FSqlFile + QStringLiteral(" not exists."));
    FOutcome.CouldNotRun();
    return;
  }
  FLogger->Info(QStringLiteral("start execute sql."));
  bool ranThrough = false;
  try {
    // The whole script is read and logged before it executes.
    const QString sql = ReadWholeTextFile(FSqlFile);
    FLogger->Info(sql);
    ranThrough = factory->GetSqlExecutor().Execute(sql);
  } catch (const std::exception& error) {
    // A throw leaves ranThrough false, so the run is recorded as failed and "end execute sql." is
    // still logged.
    FLogger->Error(QStringLiteral("exception: ") + ExceptionMessage(error));
  }
  FOutcome.Ran(ranThrough);
  FLogger->Info(QStringLiteral("end execute sql."));
}
