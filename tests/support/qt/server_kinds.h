#pragma once
// The database server kinds that tests run against a throw-away server of
// their own (PostgreSQL, MariaDB/MySQL), each described once, and the test
// fixtures over them. Every kind gets the same "shop" fixture in its own SQL:
//
//  - the login User() with Password() (a quote and blanks, and for MariaDB a
//    backslash, which connections must pass intact), owning the fixture;
//  - in the kind's shop schema (ShopSchema(): PostgreSQL's "public" of the
//    database "shop", MariaDB's database "shop"): customers (id identity, name,
//    email unique, city, index customers_city_name), the view customer_cities,
//    a table `Odd "Name"` (PostgreSQL) / "Odd `Name`" (MariaDB) with the
//    columns "Mixed Case" and "select", and all_types (AllTypesColumns());
//  - the schema "history" with "Orders 2023" and orders2024 (one structure);
//  - a second database "archive" the login may use.
//
// Kinds name their parameterized tests ("PostgreSQL", "MariaDB").
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/io/field_type.h"
#include "qt_test_support.h"
#include "throwaway_server.h"

class TDBObjectFactory;
class TServerDBLogonOption;

inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}

namespace testsupport {

// A column of the fixture's all_types after its key column id, in table
// order: how it is declared, the field type the program gives it, the SQL
// literals of rows 1 and 2 and the texts the row source makes of them. Row 3
// holds only NULLs.
struct TColumnValues {
  const char* column;
  const char* declaration;
  TFieldType type;
  const char* firstLiteral;  // typical and largest values
  const char* first;
  const char* secondLiteral;  // smallest values, empty texts, special values
  const char* second;
};

class TServerKind {
 public:
  // What a kind is called and how its SQL writes names.
  struct TNames {
    QString Name;            // "PostgreSQL", "MariaDB": names the kind's tests
    QString FactoryKind;     // of the program's database object factory ("Postgres")
    QString DbTypeArgument;  // the command line's dbtype value ("postgres")
    QString ArgumentPrefix;  // of the command line's logon arguments ("pg")
    QString Password;        // of the fixture's login
    QString ShopSchema;
    QString OddName;  // the shop's table with a quote of the kind's SQL in its name
    QChar Quote;      // around names in the kind's SQL
  };

  explicit TServerKind(TNames names) : FNames(std::move(names)) {}
  virtual ~TServerKind() = default;

  QString Name() const { return FNames.Name; }
  QString FactoryKind() const { return FNames.FactoryKind; }
  QString DbTypeArgument() const { return FNames.DbTypeArgument; }
  QString ArgumentPrefix() const { return FNames.ArgumentPrefix; }
  QString User() const { return QStringLiteral("tarvelo_user"); }
  QString Password() const { return FNames.Password; }
  QString Database() const { return QStringLiteral("shop"); }
  QString ShopSchema() const { return FNames.ShopSchema; }
  QString OddName() const { return FNames.OddName; }
  // A name quoted as the kind's SQL quotes names.
  QString Quoted(QString name) const {
    return FNames.Quote + name.replace(FNames.Quote, QString(2, FNames.Quote)) + FNames.Quote;
  }

  // A new logon option of the kind (its keys, recent list, password variable).
  virtual std::unique_ptr<TServerDBLogonOption> NewLogonOption() const = 0;
  // Starts a server of the kind and makes the shop fixture on it; null with
  // the reason when that cannot be done here.
  std::unique_ptr<TThrowAwayServer> StartWithFixture(QString& reason) const;
  // Ends every session of the fixture's login (the server's way).
  virtual void EndUserSessions(const TThrowAwayServer& server) const = 0;
  virtual const std::vector<TColumnValues>& AllTypesColumns() const = 0;

  // The command line's logon arguments, starting with dbtype=.
  QStringList LogonArguments(int port, const QString& password, const QString& database) const;
  QStringList LogonArguments(int port) const {
    return LogonArguments(port, Password(), Database());
  }
  // Writes a "SourceDB" section that logs on to the fixture (the password
  // stored as the program stores it; empty: none stored).
  void WriteSourceDB(const QString& file, int port, const QString& password) const;
  // The environment variable the kind reads the password from.
  QString PasswordVariable() const;

 protected:
  // A running server of the kind; null with the reason when none can run.
  virtual std::unique_ptr<TThrowAwayServer> StartServer(QString& reason) const = 0;
  // Makes the shop fixture; throws std::runtime_error when a statement fails.
  virtual void MakeFixture(const TThrowAwayServer& server) const = 0;
  // create table ShopSchema().all_types: the key id, the columns, rows 1 to 3.
  QString AllTypesScript(const QString& tableSuffix = QString()) const;

 private:
  TNames FNames;
};

const TServerKind& PostgresKind();
const TServerKind& MariaDbKind();
// Every kind, for tests that are the same over all of them.
std::vector<const TServerKind*> ServerKinds();
// A kind as gtest prints a test's parameter: its name.
inline void PrintTo(const TServerKind* kind, std::ostream* out) {
  *out << kind->Name().toStdString();
}
// Names a test of a kind after it.
struct TKindName {
  std::string operator()(const ::testing::TestParamInfo<const TServerKind*>& info) const {
    return info.param->Name().toStdString();
  }
};

// The servers of a test suite, one of each kind, started with the shop
// fixture when first asked for.
class TKindServers {
 public:
  // The kind's running server; null with the reason when it cannot run.
  static TThrowAwayServer* Get(const TServerKind& kind, QString& reason);
  static void StopAll();

 private:
  struct TEntry {
    std::unique_ptr<TThrowAwayServer> Server;
    QString Reason;
  };
  static inline std::map<const TServerKind*, TEntry> FEntries;
};

// A test of one kind against its server with the shop fixture and a
// temporary folder; the test skips (with the reason) when the server cannot
// run here. The server lives until the end of the suite.
class TServerSuite : public ::testing::Test {
 protected:
  static void TearDownTestSuite();
  // Calls UseKind(KindOfTest()).
  void SetUp() override;
  virtual const TServerKind& KindOfTest() const = 0;
  // Starts the kind's server for this test, or skips the test.
  void UseKind(const TServerKind& kind);

  static const TServerKind& Kind() { return *FKind; }
  static TThrowAwayServer& Server() { return *FServer; }
  static int Port() { return FServer->Port(); }
  static QString Path(const QString& name) { return FFolder->file(name); }
  // A database object factory of the kind, logged on to the shop database.
  static std::unique_ptr<TDBObjectFactory> LoggedOnFactory();
  // The logon of the export suite (TExportSuite).
  static QStringList LogonArgumentsOfKind() { return Kind().LogonArguments(Port()); }
  static void StoreLogon(const QString& session) {
    Kind().WriteSourceDB(session, Port(), Kind().Password());
  }
  static QString Password() { return Kind().Password(); }

 private:
  static inline const TServerKind* FKind = nullptr;
  static inline TThrowAwayServer* FServer = nullptr;
  static inline std::unique_ptr<TempFolder> FFolder;
};

// The tests of one kind only (KindOf: PostgresKind, MariaDbKind), with the
// names of its fixture at hand.
template <const TServerKind& (*KindOf)()>
class TSuiteOf : public TServerSuite {
 protected:
  const TServerKind& KindOfTest() const override { return KindOf(); }

  static inline const QString kUser = KindOf().User();
  static inline const QString kPassword = KindOf().Password();
  static inline const QString kDatabase = KindOf().Database();
  static QStringList LogonArguments(int port, const QString& password = kPassword,
                                    const QString& database = kDatabase) {
    return KindOf().LogonArguments(port, password, database);
  }
  static void WriteSourceDB(const QString& file, int port, const QString& password = kPassword) {
    KindOf().WriteSourceDB(file, port, password);
  }
  static const std::vector<TColumnValues>& AllTypesColumns() { return KindOf().AllTypesColumns(); }
};

// A test that is the same over every kind: instantiate it with
// INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::ValuesIn(ServerKinds()), TKindName()).
class TKindTest : public TServerSuite, public ::testing::WithParamInterface<const TServerKind*> {
 protected:
  const TServerKind& KindOfTest() const override { return *GetParam(); }
};

}  // namespace testsupport
