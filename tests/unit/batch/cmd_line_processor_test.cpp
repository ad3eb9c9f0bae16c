// The pieces of the command-line run that need no database: argument
// matching, the connection-argument test, session sections and exit status.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "batch/db_convert_cmd_line_processor.h"
#include "batch/run_outcome.h"
#include "qt_test_support.h"

namespace {

// Exposes Process-free parts of the processor.
class TProbe : public TDBConvertCmdLineProcessor {
 public:
  // The list is handed to SetArguments and copied into FParams alike, so members that read either
  // one see the test's arguments without Process having run.
  explicit TProbe(const QStringList& arguments) {
    SetArguments(arguments);
    FParams = arguments;
  }
  using TCmdLineProcessor::ParamValueOf;
};

}  // namespace

TEST(CmdLineProcessor, ArgumentsMatchWithoutCaseFirstWinsValuesTrimmed) {
  const TProbe probe(
      {"LogFile=  /tmp/a.log\t", "logfile=/tmp/b.log", "session", "=x", "Session= \x01/s.uld\r"});
  // Names match without case and the first match wins, so "LogFile" beats the later "logfile"; the
  // value loses its leading blanks and trailing tab.
  EXPECT_EQ(probe.ParamValueOf("logfile"), "/tmp/a.log");
  // "session" without "=" and "=x" with an empty name match nothing, so the last argument answers,
  // with its blank, control character and carriage return stripped.
  EXPECT_EQ(probe.ParamValueOf("session"), "/s.uld");
  // A name that no argument carries gives an empty string, not an error.
  EXPECT_EQ(probe.ParamValueOf("workspace"), "");
}

// HasDBParams is true when any argument's name, the text before "=", contains "server" or
// "database" in any case, as "myserverlist" shows.
TEST(CmdLineProcessor, ConnectionArgumentsAreNamesHoldingServerOrDatabase) {
  struct Case {
    QStringList Arguments;
    bool Expected;
  };
  const Case cases[] = {
      {{"MSSQL_SERVER=db1"}, true},
      {{"database=x.db"}, true},
      {{"myserverlist=1"}, true},
      {{"sqlite_database=x.db"}, true},
      {{"mssql_username=sa", "mssql_password=p", "port=1433", "auth=server"}, false},
      {{"session=/server/database.uld"}, false},  // only names count
      {{"server"}, false},                        // no "=": no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    // A fresh probe per case keeps the arguments of one case from leaking into the next.
    EXPECT_EQ(TProbe(c.Arguments).HasDBParams(), c.Expected);
  }
}

// SessionHasSection reads the named session file and compares section names without case, so
// "[sourcedb]" answers for "SourceDB".
TEST(CmdLineProcessor, SessionSectionsAreLookedUpWithoutCase) {
  testsupport::TempFolder folder;
  const QString file = folder.file("s.uld");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Unload]\r\nA=1\r\n[sourcedb]\r\nDatabase=x\r\n");
  f.close();
  TProbe probe({});
  // With no session file named, or with a file that does not exist, the answer is false rather
  // than an error.
  EXPECT_FALSE(probe.SessionHasSection("SourceDB"));  // no session file named
  probe.SetSessionFile(file);
  EXPECT_TRUE(probe.SessionHasSection("SourceDB"));
  EXPECT_FALSE(probe.SessionHasSection("TargetDB"));
  probe.SetSessionFile(folder.file("missing.uld"));
  EXPECT_FALSE(probe.SessionHasSection("SourceDB"));
}

// Traced through the cases: nothing recorded or only clean runs give 0; a failed run, alone or
// beside a clean one, gives 1; a clean run beside one that could not run gives 1; only runs that
// could not run give 2; a failed logon alone gives 2.
TEST(RunOutcome, ExitStatusFromWhatRan) {
  struct Case {
    int Clean, Failed, NotRun;
    bool LogonFailed;
    int Expected;
  };
  const Case cases[] = {
      {0, 0, 0, false, 0},  // nothing recorded
      {2, 0, 0, false, 0}, {1, 1, 0, false, 1}, {1, 0, 1, false, 1},
      {0, 0, 2, false, 2}, {0, 1, 0, false, 1}, {0, 0, 0, true, 2},
  };
  for (const Case& c : cases) {
    TRunOutcome outcome;
    for (int i = 0; i < c.Clean; ++i) outcome.Ran(true);
    for (int i = 0; i < c.Failed; ++i) outcome.Ran(false);
    for (int i = 0; i < c.NotRun; ++i) outcome.CouldNotRun();
    if (c.LogonFailed) outcome.LogonFailed();
    EXPECT_EQ(outcome.ExitCode(), c.Expected)
        << c.Clean << " " << c.Failed << " " << c.NotRun << " " << c.LogonFailed;
  }
}

// Every name from KnownArgumentNames must appear as a whole word in both the usage text and the
// man page under packaging, so a new argument needs both texts updated.
TEST(CmdLineProcessor, EveryArgumentIsInTheHelpAndTheManPage) {
  const QString usage = TCmdLineProcessor::UsageText();
  QFile manFile(QStringLiteral(TARVELO_TEST_SUPPORT_DIR "/../../packaging/tarvelo.1"));
  ASSERT_TRUE(manFile.open(QIODevice::ReadOnly));
  const QString man = QString::fromUtf8(manFile.readAll());
  for (const QString& name : TDBConvertCmdLineProcessor::KnownArgumentNames()) {
    SCOPED_TRACE(name.toStdString());
    // The word boundaries on both sides keep a name from being found inside a longer word.
    const QRegularExpression word(QStringLiteral("\\b") + name + QStringLiteral("\\b"));
    EXPECT_TRUE(usage.contains(word));
    EXPECT_TRUE(man.contains(word));
  }
  // The password warning with its way out, and the rule for two actions.
  for (const char* text : {"can be read by every user", "TARVELO_MSSQL_PASSWORD",
                           "TARVELO_PG_PASSWORD", "more than one action"})
    EXPECT_TRUE(usage.contains(QLatin1String(text))) << text;
  // The man page must name both password environment variables, but the other usage sentences are
  // checked in the help text only.
  for (const char* text : {"TARVELO_MSSQL_PASSWORD", "TARVELO_PG_PASSWORD"})
    EXPECT_TRUE(man.contains(QLatin1String(text))) << text;
}
