// Batch scripts as the "Create Batch File" dialog writes them, executed: the
// script must start the built binary on its session, log on from the session's
// stored connection, write the workbook and pass on the exit status. The
// script lives in a folder whose name holds characters the shell would
// otherwise expand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/ini_file.h"
#include "batch/batch_options.h"
#include "cmdline_support.h"
#include "db/sqlite_db_logon_option.h"
#include "qt_test_support.h"

using namespace cmdlinetest;

namespace {

const QString kBinary = QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo");

class BatchScript : public ::testing::Test {
 protected:
  void SetUp() override {
    FDatabase = MakeSample(FFolder.path());
    FScriptFolder = FFolder.file(QStringLiteral("batch $HOME `false` \"q\" 'a' \\x"));
    ASSERT_TRUE(QDir().mkpath(FScriptFolder));
    FSession = FScriptFolder + QStringLiteral("/customers.uld");
    ASSERT_TRUE(QFile::copy(FFolder.file("sessions/customers.uld"), FSession));
  }

  // Writes the script for the session with the database stored in its
  // "SourceDB" section.
  TLogonBatchOptions WriteScript(const QString& database) {
    FLogon.FDatabase = database;
    TLogonBatchOptions batch;
    batch.FSourceLogonOption = &FLogon;
    batch.DeriveFromSessionFile(FSession);
    EXPECT_TRUE(batch.Validate()) << batch.FErrorText.toStdString();
    batch.WriteBatchFile(kBinary);
    return batch;
  }

  QString Workbook() const { return FFolder.file("workbooks/customers.xlsx"); }

  testsupport::TempFolder FFolder;
  QString FDatabase;
  QString FScriptFolder;
  QString FSession;
  TSQLiteDBLogonOption FLogon;
};

}  // namespace

TEST_F(BatchScript, RunsTheSessionFromItsStoredConnection) {
  const TLogonBatchOptions batch = WriteScript(FDatabase);
  EXPECT_EQ(batch.FBatchFile, FScriptFolder + "/customers.sh");
  EXPECT_EQ(batch.FLogFile, FScriptFolder + "/customers.log");
  EXPECT_EQ(TIniFile(FSession).ReadString("SourceDB", "DBType", ""), "SQLite");

  // Started as cron starts it (by its path) and through sh.
  const QList<QPair<QString, QStringList>> starts = {{batch.FBatchFile, {}},
                                                     {"/bin/sh", {batch.FBatchFile}}};
  for (const auto& [program, arguments] : starts) {
    SCOPED_TRACE(program.toStdString());
    QFile::remove(Workbook());
    QFile::remove(batch.FLogFile);
    const TRunResult run = RunProgram(program, arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
    EXPECT_TRUE(run.StdErr.isEmpty()) << run.StdErr.toStdString();

    const QJsonArray sheets = ReadSheets(Workbook());
    ASSERT_EQ(SheetNames(sheets), QStringList{"Customers"});
    const QList<QStringList> rows = SheetCells(sheets, "Customers");
    ASSERT_EQ(rows.size(), 1 + Sqlite(FDatabase, "select count(*) from customers").toInt());
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{"id", "name", "city"}));
    const QStringList last =
        Sqlite(FDatabase, "select id, name, city from customers order by id desc limit 1")
            .split('|');
    EXPECT_EQ(rows.last().mid(0, 3), (QStringList{"#" + last[0], last[1], last[2]}));
    // The run logged into the log file the script names.
    EXPECT_FALSE(ReadText(batch.FLogFile).isEmpty());
  }
}

TEST_F(BatchScript, AWrongStoredDatabaseEndsWithTheLogonFailureStatus) {
  const QString missing = FFolder.file("no such.db");
  const TLogonBatchOptions batch = WriteScript(missing);
  const TRunResult run = RunProgram(batch.FBatchFile, {});
  EXPECT_EQ(run.ExitCode, 2) << run.StdErr.toStdString();
  EXPECT_FALSE(QFile::exists(Workbook()));
  EXPECT_FALSE(QFile::exists(missing));
  const QString log = ReadText(batch.FLogFile);
  EXPECT_TRUE(log.contains("[error]\tCan not via ini login database " + missing))
      << log.toStdString();
}
