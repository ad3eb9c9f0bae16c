// Batch files: their checks, the derived names, the call line and the written
// script with the session's connection section.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "base/ini_file.h"
#include "batch/batch_options.h"
#include "db/sqlite_db_logon_option.h"
#include "qt_test_support.h"

// Validate checks the session, log and batch file names in that order and leaves the message for
// the first empty one in FErrorText.
TEST(BatchOptions, ChecksNameTheFirstMissingValue) {
  struct Case {
    QString Session, Log, Batch, Error;
  };
  const Case cases[] = {
      {"", "l.log", "b.sh", "Please enter session file name."},
      {"s.uld", "", "b.sh", "Please enter log file name."},
      {"s.uld", "l.log", "", "Please enter batch file name."},
  };
  for (const Case& c : cases) {
    TBatchOptions options;
    options.FSessionFile = c.Session;
    options.FLogFile = c.Log;
    options.FBatchFile = c.Batch;
    EXPECT_FALSE(options.Validate());
    EXPECT_EQ(options.FErrorText, c.Error);
  }
  // The logon variant also needs the source logon option to name a database; DeriveFromSessionFile
  // fills all three file names, so only the database check can fail here.
  TLogonBatchOptions logon;
  TSQLiteDBLogonOption settings;  // no database chosen
  logon.FSourceLogonOption = &settings;
  logon.DeriveFromSessionFile("/data/orders.uld");
  EXPECT_FALSE(logon.Validate());
  EXPECT_EQ(logon.FErrorText, "Please choose Database.");
  settings.FDatabase = "/data/shop.db";
  EXPECT_TRUE(logon.Validate());
}

TEST(BatchOptions, NamesDerivedFromTheSessionFile) {
  TBatchOptions options;
  // The log and batch names replace the session file's suffix with ".log" and ".sh" in the same
  // folder, for example orders.uld gives orders.log and orders.sh.
  options.DeriveFromSessionFile("/data/exports/orders.uld");
  EXPECT_EQ(options.FSessionFile, "/data/exports/orders.uld");
  EXPECT_EQ(options.FLogFile, "/data/exports/orders.log");
  EXPECT_EQ(options.FBatchFile, "/data/exports/orders.sh");
  // A dot in a folder name is not taken as a suffix, so a session name without one just gets
  // ".log" appended.
  options.DeriveFromSessionFile("/data/v1.2/daily");
  EXPECT_EQ(options.FLogFile, "/data/v1.2/daily.log");
}

TEST(BatchOptions, CallLineQuotesEveryValueForTheShell) {
  TBatchOptions options;
  options.FSessionFile = "/data/my orders.uld";
  options.FLogFile = "/logs/run.log";
  // The call line is the quoted program, two blanks, then session= and logfile= with each value
  // inside double quotes, so a blank in "my orders" stays inside one argument.
  EXPECT_EQ(options.BatchLine("/opt/tarvelo/tarvelo"),
            "\"/opt/tarvelo/tarvelo\"  session=\"/data/my orders.uld\" logfile=\"/logs/run.log\"");
  // Characters the shell would still expand between double quotes are escaped.
  options.FSessionFile = "/data/$(rm -rf x)`id`\\\".uld";
  // Between double quotes the shell still reads "$", "`", "\" and the closing quote, so each gets
  // a backslash: "$(" becomes "\$(" and the pair \" becomes \\\".
  EXPECT_EQ(
      options.BatchLine("/t"),
      "\"/t\"  session=\"/data/\\$(rm -rf x)\\`id\\`\\\\\\\".uld\" logfile=\"/logs/run.log\"");
}

// WriteBatchFile writes a "#!/bin/sh" script holding the call line, makes it executable, and
// writes the connection into the session file's SourceDB section.
TEST(BatchOptions, WritesTheScriptAndTheSessionSection) {
  testsupport::TempFolder folder;
  const QString session = folder.file("orders.uld");
  {
    QFile f(session);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The session file starts with an Unload section so the last check can show that writing
    // SourceDB keeps the sections already there.
    f.write("[Unload]\r\nConvertType=TableToExcel\r\n");
  }
  TSQLiteDBLogonOption settings;
  settings.FDatabase = "/data/shop.db";
  TLogonBatchOptions options;
  options.FSourceLogonOption = &settings;
  options.DeriveFromSessionFile(session);
  ASSERT_TRUE(options.Validate());
  options.WriteBatchFile("/opt/bin/tarvelo");

  QFile script(options.FBatchFile);
  ASSERT_TRUE(script.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(script.readAll()), "#!/bin/sh\n\"/opt/bin/tarvelo\"  session=\"" +
                                                     session + "\" logfile=\"" +
                                                     folder.file("orders.log") + "\"\n");
  // Mode 0755.
  const QFile::Permissions mode = QFileInfo(options.FBatchFile).permissions();
  // Comparing only the nine owner, group and other bits keeps Qt's separate user permission flags
  // out of the check; the expected set is 0755.
  const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                 QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  EXPECT_EQ(mode & all, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);

  const TIniFile written(session);
  EXPECT_EQ(written.ReadString("SourceDB", "Database", ""), "/data/shop.db");
  // The DBType value comes from the kind of logon option used, since the test only set the
  // database path.
  EXPECT_EQ(written.ReadString("SourceDB", "DBType", ""), "SQLite");
  EXPECT_EQ(written.ReadString("Unload", "ConvertType", ""), "TableToExcel");  // kept
}
