/*
 * Checks the database dictionaries, which list schemas, tables, views, columns and indexes. The
 * SQL Server dictionary is checked through its fixed query texts and two free helpers: one builds
 * column type texts, the other reads a version year from the server's version banner. The SQLite
 * dictionary is checked against a real file that the fixture builds, reached through a factory
 * that SetUp logs on. The last test shows the factory refusing a registered class of the wrong
 * type, and a provider name that resolves to no class at all.
 */
#include <gtest/gtest.h>

#include "../db_fixture/sqlite_fixture.h"
#include "base/rtti_util.h"
#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/ms_sql_db_dictionary.h"
#include "db/sqlite_db_dictionary.h"
#include "db/sqlite_db_helper.h"

namespace {

// The texts are compared whole, so any change to a query, even to its spacing, must be made here
// too. Schema and table names are never spliced into the SQL; they are bound to the two "?"
// parameters, schema first, then table.
TEST(MsSqlDBDictionary, StatementsKeepTheirTextsWithNamesAsParameters) {
  EXPECT_EQ(TMsSqlDBDictionary::kSchemasSql,
            "select SCHEMA_NAME from INFORMATION_SCHEMA.SCHEMATA where left(schema_name,3)<>'db_'");
  EXPECT_EQ(TMsSqlDBDictionary::kDatabaseNamesSql,
            "SELECT name AS DATABASENAME FROM master.dbo.sysdatabases");
  EXPECT_EQ(TMsSqlDBDictionary::kServerVersionSql, "select @@version");
  EXPECT_EQ(TMsSqlDBDictionary::kFieldTypesSql,
            "SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, "
            "CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=? and "
            "TABLE_NAME =?");
  EXPECT_EQ(TMsSqlDBDictionary::kTableColumnsSql,
            "SELECT COLUMN_NAME, DATA_TYPE, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, "
            "NUMERIC_SCALE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE "
            "TABLE_SCHEMA=? and TABLE_NAME =?");
  EXPECT_EQ(TMsSqlDBDictionary::kTableIndexesSql,
            "select i.is_unique,i.is_primary_key, i.name as IndexName, o.name as TableName,  "
            "co.[name] as ColumnName from sys.indexes i  join sys.objects o on i.object_id = "
            "o.object_id join sys.schemas s on s.schema_id = o.schema_id join sys.index_columns "
            "ic on ic.object_id = i.object_id  and ic.index_id = i.index_id join sys.columns co "
            "on co.object_id = i.object_id  and co.column_id = ic.column_id where "
            "ic.is_included_column = 0 and s.name=? and o.name=?");
  EXPECT_EQ(TMsSqlDBDictionary::kIdentityColumnsSql,
            "select c.name as column_name from sys.objects o inner join sys.columns c on "
            "o.object_id = c.object_id join sys.schemas s on s.schema_id = o.schema_id where "
            "c.is_identity = 1 and s.name=? and o.name=?");
}

TEST(MsSqlDBDictionary, ColumnTypeTextsAndServerVersions) {
  const QStringList var = {"varchar", "nvarchar", "varbinary"};
  // Traced cases: a length of "-1" becomes MAX for a type in the var list, matched without letter
  // case ("VARCHAR"). nchar is not in the list yet still gets its length 3. decimal with 18 and 2
  // gives "decimal(18,2)", while int drops its precision and scale.
  EXPECT_EQ(ColumnTypeText("VARCHAR", "", "", "-1", var, true), "varchar(MAX)");
  EXPECT_EQ(ColumnTypeText("nvarchar", "", "", "40", var, true), "nvarchar(40)");
  EXPECT_EQ(ColumnTypeText("decimal", "18", "2", "", var, true), "decimal(18,2)");
  EXPECT_EQ(ColumnTypeText("nchar", "", "", "3", var, true), "nchar(3)");
  EXPECT_EQ(ColumnTypeText("int", "10", "0", "", var, true), "int");
  // For smalldecimal the last argument decides the form: true leaves the bare name, false appends
  // precision and scale as "(5,1)".
  EXPECT_EQ(ColumnTypeText("smalldecimal", "5", "1", "", var, true), "smalldecimal");
  EXPECT_EQ(ColumnTypeText("smalldecimal", "5", "1", "", var, false), "smalldecimal(5,1)");

  // The year comes from the older banner form, so "SQL Server 2000 - 8.00..." gives 2000. The 2019
  // banner, which has "(RTM)" after the year, gives 0, and so does an empty text.
  EXPECT_EQ(ParseServerVersion("Microsoft SQL Server 2000 - 8.00.2039 (Intel X86)"), 2000);
  EXPECT_EQ(ParseServerVersion("Microsoft SQL Server 2019 (RTM) - 15.0.2000.5 (X64)"), 0);
  EXPECT_EQ(ParseServerVersion(""), 0);
}

// The schema gives every listing something to find: a primary key, a not-null unique column, a
// default, a two-column index, a table whose name needs quoting, and a view. db_ is declared
// before factory_, so the file exists before SetUp logs on to it.
class SqliteDictionary : public ::testing::Test {
 protected:
  dbtest::TestDatabase db_{
      "create table orders (id integer primary key, code varchar(10) not null unique, "
      "amount decimal(10,2) default 0, note text);"
      "create index ix_amount_code on orders(amount, code);"
      "create table \"my table\" (a int);"
      "create view big_orders as select * from orders where amount > 100;"};
  TDBObjectFactory factory_{"Sqlite"};

  void SetUp() override {
    // The sqlite_database argument points the logon at the fixture's file. ASSERT_TRUE stops the
    // test if the logon fails, before any dictionary call.
    ASSERT_TRUE(factory_.GetLogon().LogonFromParams({"sqlite_database=" + db_.Path()}));
  }
};

// SQLite has no schemas, so every call passes an empty schema. Table names come back in name order
// ("my table" before "orders"), not in the order they were created.
TEST_F(SqliteDictionary, ListsTablesViewsAndColumnTypes) {
  TDBDictionary& d = factory_.GetDictionary();
  EXPECT_FALSE(d.SupportsSchemas());
  EXPECT_EQ(d.GetDefaultSchema(), "");
  EXPECT_TRUE(d.GetSchemas().isEmpty());
  EXPECT_EQ(d.GetTableNames(""), QStringList({"my table", "orders"}));
  EXPECT_EQ(d.GetViewNames(""), QStringList({"big_orders"}));
  EXPECT_EQ(d.GetDBFieldTypes("", "orders").ToLines(),
            QStringList({"id=integer", "code=varchar(10)", "amount=decimal(10,2)", "note=text"}));
  // Names are wrapped in double quotes, which the space in "my table" needs.
  EXPECT_EQ(d.GetSelectAllSql("", "my table"), "select * from \"my table\"");
  EXPECT_EQ(d.GetDropTableSql("", "orders"), "drop table \"orders\"");
  EXPECT_EQ(d.GetDatabaseName(), db_.Path());
  EXPECT_EQ(d.GetConnectionDescription(), db_.Path());
  // A reference dynamic_cast throws std::bad_cast, failing the test, if the dictionary is not a
  // TUniDBDictionary. The version number is only the major part, 3, while the text keeps the full
  // form.
  auto& uni = dynamic_cast<TUniDBDictionary&>(d);
  EXPECT_EQ(uni.GetDatabaseNames(), QStringList({"main"}));
  EXPECT_EQ(uni.GetServerVersion(), 3);
  EXPECT_TRUE(uni.GetServerVersionText().startsWith("3."));
}

// FNullable and FPrimaryKeys map each column name to -1 for true and 0 for false. Only code,
// declared not null, reads 0; id reads -1 even though it is the primary key.
TEST_F(SqliteDictionary, DescribesATableForTheCreationTools) {
  TDBDictionary& d = factory_.GetDictionary();
  auto info = d.GetTableInfo("", "orders");
  EXPECT_EQ(info->FColumns, QStringList({"id", "code", "amount", "note"}));
  EXPECT_EQ(info->FColumnTypes.Value("amount"), "decimal(10,2)");
  EXPECT_EQ(info->FNullable.ToLines(), QStringList({"id=-1", "code=0", "amount=-1", "note=-1"}));
  EXPECT_EQ(info->FDefaults.Value("amount"), "0");
  EXPECT_EQ(info->FPrimaryKeys.ToLines(), QStringList({"id=-1"}));
  // The index keeps its columns in index order, joined by commas, and its kind reads NON_UNIQUE.
  // The unique constraint on code shows up only through GetUniqueColumns.
  EXPECT_EQ(info->FIndexKinds.Value("ix_amount_code"), "NON_UNIQUE");
  EXPECT_EQ(info->FIndexColumns.Value("ix_amount_code"), "amount,code");
  EXPECT_EQ(d.GetUniqueColumns("", "orders"), QStringList({"code"}));
}

// KeepClass registers TSQLiteDBHelper under the class name the factory derives for provider "Odd".
// NewDictionary therefore finds a class but not a TDBDictionary, and throws a cast error that
// names the real type. ForgetClass removes the name again so it does not linger.
TEST(DBObjectFactory, ClassesOfTheWrongTypeOrUnknownNamesAreRefused) {
  dbtest::TestDatabase db;
  TRttiUtil::KeepClass<TSQLiteDBHelper>("UOddDBDictionary.TOddDBDictionary");
  TDBConnection connection;
  connection.SetProviderName("Odd");
  try {
    TDBObjectFactory::NewDictionary(connection);
    // FAIL is reached only if no exception was thrown.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cast Error: TObject to TDBDictionary, Real type: TSQLiteDBHelper");
  }
  TRttiUtil::ForgetClass("UOddDBDictionary.TOddDBDictionary");
  try {
    // "Nosuch" derives "NosuchUniProvider.TNosuchUniProvider", which is not registered, so the
    // factory's constructor itself throws.
    TDBObjectFactory factory("Nosuch");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not find class type: NosuchUniProvider.TNosuchUniProvider");
  }
}

}  // namespace
