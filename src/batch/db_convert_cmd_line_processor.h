#pragma once
// TDBConvertCmdLineProcessor: the command-line run of the program. Process
// logs on (from the connection arguments, else from the session file's
// [SourceDB]/[TargetDB] sections), then runs exactly one action, the first of:
// workspace (every session file listed in it), session, source_sql, dest_sql,
// sql. Every message goes to the "cmdline" logger at its level; failures are
// logged and the run ends quietly, the exit status telling what happened.
//
// A one-line export (table=, query=, query_file= or tables=, see
// one_line_export.h) is an action of its own: it runs alone, so given with
// another action, or a second one-line source, the run is refused ("more than
// one action: ..."). Among themselves the designed actions keep their order.
//
// Before logging on, ValidateParams refuses a run with an argument name the
// program does not read ("unknown argument: " + name), without any action
// ("nothing to run"), with more than one action as above, with a one-line
// export setting but no one-line export, or with one-line export arguments
// that make no export: all end with exit status 2 and nothing run. An empty
// workspace file is "nothing to run" as well; one that is not text is refused
// without echoing its bytes.
//
// Exports show their progress on standard error when it is a terminal and
// quiet=1 was not given (terminal_progress.h).
//
// The database and convert object factories belong to the application and may
// be absent; this program has no target database.
#include <memory>

#include "batch/batch_frame_parts.h"
#include "batch/cmd_line_processor.h"

class TTerminalProgress;

class TDBObjectFactory;
class TDBConvertObjectFactory;

class TDBConvertCmdLineProcessor : public TCmdLineProcessor, public ICmdLineProcessor {
 public:
  TDBConvertCmdLineProcessor();
  ~TDBConvertCmdLineProcessor() override;
  void SetSourceDBObjectFactory(TDBObjectFactory* factory) override {
    FSourceDBObjectFactory = factory;
  }
  void SetDestDBObjectFactory(TDBObjectFactory* factory) override {
    FDestDBObjectFactory = factory;
  }
  void SetSourceConvertObjectFactory(TDBConvertObjectFactory* factory) override {
    FSourceConvertObjectFactory = factory;
  }
  void SetDestConvertObjectFactory(TDBConvertObjectFactory* factory) override {
    FDestConvertObjectFactory = factory;
  }
  void SetSessionObjectFactory(TConvertSessionObjectFactory* factory) override {
    TCmdLineProcessor::SetSessionObjectFactory(factory);
  }
  bool Execute() override { return TCmdLineProcessor::Execute(); }

  // Any argument name holding "database" or "server" (letter case ignored).
  bool HasDBParams() const;
  // Whether the session file (which need not exist) has that section.
  bool SessionHasSection(const QString& sectionName) const;
  bool LogonDatabases();
  // Every argument name a run reads, as the usage text names them.
  static QStringList KnownArgumentNames();
  // The designed actions given with a value, in their order of precedence.
  QStringList GivenActions() const;
  // Empty when the arguments ask for exactly one thing to run, else the error.
  QString ActionProblem() const;
  void RunOneLineExport();
  void RunWorkspace();
  void RunSession();
  void RunSqlFile();

  const QString& SessionFile() const { return FSessionFile; }
  void SetSessionFile(const QString& file) { FSessionFile = file; }

 protected:
  bool ValidateParams() override;
  bool Process() override;
  // The SQLite database, the one-line export's workbook and query file, the
  // session and workspace files with each listed session's workbook and
  // SQLite database, and the SQL file.
  QList<TRunFile> FilesOfTheRun() const override;

 private:
  // One database: from the arguments, else the named section of the session
  // file (or, for a shared factory, the other section); false with the error
  // logged when neither is there.
  bool LogonDatabase(TDBObjectFactory& factory, bool hasDBParams, const QString& section,
                     const QString& otherSection, bool shared, const QString& missingMessage);

  QString FWorkspaceFile;
  QString FSessionFile;
  QString FSqlFile;
  QString FSqlTarget;
  TDBObjectFactory* FSourceDBObjectFactory = nullptr;
  TDBObjectFactory* FDestDBObjectFactory = nullptr;
  TDBConvertObjectFactory* FSourceConvertObjectFactory = nullptr;
  TDBConvertObjectFactory* FDestConvertObjectFactory = nullptr;
  std::unique_ptr<TTerminalProgress> FProgress;
};
