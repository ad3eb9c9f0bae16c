#pragma once
// Test databases: real SQLite files written with the SQLite library itself (not
// through the code under test), and connections to them through our contract.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <memory>

#include "db/db_class_registration.h"
#include "db/db_connection.h"
#include "qt_test_support.h"

namespace dbtest {

// Runs SQL on a SQLite file directly; fails the test on an error.
inline void RunSqlite(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A SQLite file in a private temporary folder.
class TestDatabase {
 public:
  explicit TestDatabase(const QString& sql = QString()) {
    RegisterDBClasses();
    if (!sql.isEmpty()) RunSqlite(Path(), sql);
  }
  QString Path() const { return folder_.file(QStringLiteral("test.sqlite")); }
  const testsupport::TempFolder& Folder() const { return folder_; }

  // A connected connection to the file, provider "SQLite".
  std::unique_ptr<TDBConnection> Connect() const {
    auto connection = std::make_unique<TDBConnection>();
    connection->SetProviderName(QStringLiteral("SQLite"));
    connection->SetDatabase(Path());
    connection->Connect();
    return connection;
  }

 private:
  testsupport::TempFolder folder_;
};

// A table of every kind of value the row source must turn into text.
inline const char* kTypesSql = R"sql(
create table kinds (
  id integer primary key,
  name varchar(40),
  price decimal(10,2),
  ratio real,
  born datetime,
  day date,
  flag boolean,
  photo blob,
  note text
);
insert into kinds values (1, 'Grüße 日本', 12.50, 1.5, '2014-06-02 10:20:30', '2014-06-01', 1, x'0AFF', 'a;b');
insert into kinds values (2, null, null, null, null, null, 0, null, null);
insert into kinds values (3, 'it''s', -3, 2.25, '2020-01-31 23:59:59.125', '2020-02-29', null, x'00', '');
create view cheap as select id, name from kinds where price < 20;
)sql";

}  // namespace dbtest
