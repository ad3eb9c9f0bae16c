// Session files read and written back: every session and connection section the
// program reads today must save to the same bytes (data/NAME.saved) — keys, their
// order, their stored forms and the keys of older versions read on the way.
// Saving what was saved is stable.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "app/app.h"
#include "app/app_parts.h"
#include "app/convert_app.h"
#include "app/core_registration.h"
#include "app/tarvelo.h"
#include "db/db_global_store.h"
#include "db/db_logon.h"
#include "db/db_logon_option.h"
#include "db/db_object_factory.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/session/convert_session.h"
#include "qt_test_support.h"

namespace {

// This folder, taken from a build-time define, holds each input session file next to its expected
// ".saved" output.
const QString kData = QStringLiteral(TARVELO_SESSION_FILES_DIR);

// A file that cannot be read gives an empty array, which the test below rejects with the file's
// name.
QByteArray ReadBytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SessionFiles : public ::testing::TestWithParam<const char*> {
 protected:
  // This runs once for the whole suite. It registers the core classes, selects sqlite through the
  // process arguments, creates the app instance, builds the database and logs the source factory
  // on to it.
  static void SetUpTestSuite() {
    RegisterCoreClasses();
    TApp::SetProcessArguments({QStringLiteral("tarvelo"), QStringLiteral("dbtype=sqlite")});
    TTarvelo::GetInstance();
    // Table sources check their table on loading: a database that has them.
    static testsupport::TempFolder folder;
    const QString database = folder.file(QStringLiteral("sessions.db"));
    {
      // The separate "make" connection only creates the tables. It is closed and its scope ends
      // before removeDatabase is called.
      QSqlDatabase db =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
      db.setDatabaseName(database);
      ASSERT_TRUE(db.open());
      for (const char* table :
           {"customers", "products", "orders", "order_lines", "orders_2023", "orders_2024"})
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("create table %1 (id integer, name text, "
                                                      "email text, joined text)")
                                           .arg(QLatin1String(table))));
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    ASSERT_TRUE(TDBGlobalStore::SourceDBObjectFactory->GetLogon().LogonFromParams(
        {QStringLiteral("database=") + database}));
  }
  static void TearDownTestSuite() { TConvertApp::FreeInstance(); }

  // Reads `input` and writes it to `output` the way the program does.
  static void ReadAndSave(const QString& input, const QString& output) {
    // A ".logon" file holds only logon options. Its SourceDB/DBType value picks the factory, and
    // that factory's logon option loads and saves the SourceDB section.
    if (input.endsWith(QStringLiteral(".logon"))) {
      const QString kind = QSettings(input, QSettings::IniFormat)
                               .value(QStringLiteral("SourceDB/DBType"))
                               .toString();
      TOwned<TDBObjectFactory> factory = TAppParts::DBPart()->NewDBObjectFactory(kind);
      TDBLogonOption* option = TAppParts::DBPart()->GetLogonOption(*factory);
      option->LoadFromFile(input, QStringLiteral("SourceDB"));
      option->SaveToFile(output, QStringLiteral("SourceDB"));
      return;
    }
    std::unique_ptr<TConvertSession> session =
        TConvertGlobalStore::SessionObjectFactory->OpenConvertSession(input, /*sampling=*/false);
    session->SaveToFile(output);
  }

  // Each test gets its own temp folder for the copied input and both outputs.
  testsupport::TempFolder temp;
};

TEST_P(SessionFiles, SaveBackToTheSameBytes) {
  const QString name = QString::fromLatin1(GetParam());
  const QString input = temp.file(name);
  // The input is copied into the temp folder, so reading and saving never touch the data folder.
  ASSERT_TRUE(QFile::copy(kData + "/" + name, input));
  const QString expectedFile = kData + "/" + name + ".saved";
  const QString saved = temp.file("saved-" + name);
  ReadAndSave(input, saved);
  // When this variable is set, the expected file is replaced with this run's output, so the
  // comparison below passes by construction. It is meant for regenerating the expected files.
  if (qEnvironmentVariableIsSet("TARVELO_WRITE_SAVED_SESSIONS")) {
    QFile::remove(expectedFile);
    ASSERT_TRUE(QFile::copy(saved, expectedFile));
  }
  const QByteArray expected = ReadBytes(expectedFile);
  ASSERT_FALSE(expected.isEmpty()) << expectedFile.toStdString();
  // Comparing as std::string makes gtest print both texts when they differ.
  EXPECT_EQ(ReadBytes(saved).toStdString(), expected.toStdString());

  const QString again = temp.file("again-" + name);
  // Reading the saved output and saving it again must give the same bytes, which shows saving is
  // stable.
  ReadAndSave(saved, again);
  EXPECT_EQ(ReadBytes(again).toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Files, SessionFiles,
                         ::testing::Values("customers.uld", "big_orders.ulq", "orders_by_year.uls",
                                           "all_tables.ula", "columns.uld", "legacy.uld",
                                           "legacy_set.ula", "query_sheets.ulq", "mssql.logon",
                                           "sqlite.logon", "postgres.logon", "mysql.logon",
                                           "odbc.logon", "presented.uld", "presented_set.ula"),
                         [](const auto& info) {
                           // gtest test names allow only letters, digits and underscores, so each
                           // dot in the file name becomes an underscore, for example customers.uld
                           // becomes customers_uld.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

}  // namespace
