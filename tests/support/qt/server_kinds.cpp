/*
 * Shared machinery of the server kinds and their suites. A kind turns a port and password into
 * command-line logon arguments or a stored SourceDB section. It builds its all_types script from
 * its column table and starts a server with the fixture made. TKindServers keeps one server per
 * kind for the whole suite; TServerSuite looks it up in SetUp and stops every server after the
 * suite's last test.
 */
#include "server_kinds.h"

#include "db/db_class_registration.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/server_db_logon_option.h"

namespace testsupport {

QStringList TServerKind::LogonArguments(int port, const QString& password,
                                        const QString& database) const {
  const QString prefix = ArgumentPrefix() + QLatin1Char('_');
  return {"dbtype=" + DbTypeArgument(),
          prefix + "server=127.0.0.1",
          prefix + "port=" + QString::number(port),
          prefix + "database=" + database,
          prefix + "username=" + User(),
          prefix + "password=" + password};
}

void TServerKind::WriteSourceDB(const QString& file, int port, const QString& password) const {
  const std::unique_ptr<TServerDBLogonOption> settings = NewLogonOption();
  settings->FServer = QStringLiteral("127.0.0.1");
  settings->FPort = QString::number(port);
  settings->FDatabase = Database();
  settings->FUsername = User();
  settings->FPassword = password;
  settings->FSavePassword = !password.isEmpty();
  settings->SaveToFile(file, QStringLiteral("SourceDB"));
}

QString TServerKind::PasswordVariable() const {
  return NewLogonOption()->PasswordVariable();
}

QString TServerKind::AllTypesScript(const QString& tableSuffix) const {
  const QString table = ShopSchema() + QStringLiteral(".all_types");
  QString create = "create table " + table + " (id integer primary key";
  QString first = "insert into " + table + " values (1";
  QString second = "insert into " + table + " values (2";
  for (const TColumnValues& column : AllTypesColumns()) {
    create += QStringLiteral(", ") + column.column + QLatin1Char(' ') + column.declaration;
    first += QStringLiteral(", ") + QString::fromUtf8(column.firstLiteral);
    second += QStringLiteral(", ") + QString::fromUtf8(column.secondLiteral);
  }
  // For columns a and b the script is "create table S.all_types (id integer primary key, a …, b
  // …)" plus the suffix. Then come inserts of ids 1 and 2 with their literals, and an insert of id
  // 3 alone, which leaves its other columns NULL.
  return create + ")" + tableSuffix + ";\n" + first + ");\n" + second + ");\n" + "insert into " +
         table + " (id) values (3);\n";
}

std::unique_ptr<TThrowAwayServer> TServerKind::StartWithFixture(QString& reason) const {
  std::unique_ptr<TThrowAwayServer> server = StartServer(reason);
  if (!server) return nullptr;
  try {
    MakeFixture(*server);
  } catch (const std::exception& e) {
    reason = QStringLiteral("the fixture cannot be made: ") + QString::fromUtf8(e.what());
    return nullptr;
  }
  return server;
}

std::vector<const TServerKind*> ServerKinds() {
  return {&PostgresKind(), &MariaDbKind()};
}

TThrowAwayServer* TKindServers::Get(const TServerKind& kind, QString& reason) {
  auto it = FEntries.find(&kind);
  if (it == FEntries.end()) {
    RegisterDBClasses();
    TEntry entry;
    // The outcome is cached even on failure, so a kind whose server cannot run is tried once per
    // suite. Every later test of that kind skips with the same reason.
    entry.Server = kind.StartWithFixture(entry.Reason);
    it = FEntries.emplace(&kind, std::move(entry)).first;
  }
  reason = it->second.Reason;
  return it->second.Server.get();
}

void TKindServers::StopAll() {
  FEntries.clear();
}

void TServerSuite::TearDownTestSuite() {
  TKindServers::StopAll();
  FServer = nullptr;
  FKind = nullptr;
  FFolder.reset();
}

void TServerSuite::SetUp() {
  UseKind(KindOfTest());
}

void TServerSuite::UseKind(const TServerKind& kind) {
  QString reason;
  FServer = TKindServers::Get(kind, reason);
  FKind = &kind;
  // GTEST_SKIP only returns from UseKind; gtest then runs no test body for the skipped test.
  if (!FServer) GTEST_SKIP() << kind.Name().toStdString() << " test server: " << reason;
  if (!FFolder) FFolder = std::make_unique<TempFolder>();
}

std::unique_ptr<TDBObjectFactory> TServerSuite::LoggedOnFactory() {
  auto factory = std::make_unique<TDBObjectFactory>(Kind().FactoryKind());
  // mid(1) drops the dbtype= argument, since the factory is already made for the kind.
  factory->GetLogon().LogonFromParams(Kind().LogonArguments(Port()).mid(1));
  return factory;
}

}  // namespace testsupport
