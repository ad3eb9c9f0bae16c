// The dictionary of the SQL Server kind against the stand-in: schemas, tables
// and views of a schema, and column types as the program writes them.
#include "db/db_dictionary.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "engine/io/name_value_list.h"
#include "mssql_test_support.h"

namespace mssqltest {
namespace {

// Fixture that logs the MsSql factory on to the suite's server before each test and then clears
// the server's log, so Statements() and LogEntries() in a test hold only the requests that test
// caused.
class Dictionary : public ServerSuite {
 protected:
  void SetUp() override {
    ServerSuite::SetUp();
    // LogonArguments puts the dbtype argument first; mid(1) drops it, because LogonFromParams
    // takes only the connection parameters.
    ASSERT_TRUE(FFactory.GetLogon().LogonFromParams(LogonArguments(Server()).mid(1)));
    // Cleared after the logon so its login and set-up requests stay out of the statement list that
    // the tests compare exactly.
    Server().ClearLog();
  }
  // Taken from the same factory, so the dictionary's queries run over the connection that SetUp
  // logged on.
  TDBDictionary& Dict() { return FFactory.GetDictionary(); }

  TDBObjectFactory FFactory{QStringLiteral("MsSql")};
};

TEST_F(Dictionary, SchemasLeaveOutTheDbRoleSchemas) {
  const QStringList schemas = Dict().GetSchemas();
  // An exact one-element list: GetSchemas sends a single request, and the server, not the program,
  // leaves out the db_ schemas.
  EXPECT_EQ(Server().Statements(),
            QStringList{"select SCHEMA_NAME from INFORMATION_SCHEMA.SCHEMATA where "
                        "left(schema_name,3)<>'db_'"});
  for (const char* name : {"dbo", "sales", "reporting", "history"})
    EXPECT_TRUE(schemas.contains(name)) << name;
  // Every returned name must pass the filter, not only the four expected ones.
  for (const QString& name : schemas) EXPECT_FALSE(name.startsWith("db_")) << name.toStdString();
  EXPECT_EQ(Dict().GetDefaultSchema(), "dbo");
}

TEST_F(Dictionary, TablesAndViewsOfASchema) {
  struct Case {
    const char* schema;
    QStringList tables;
    QStringList views;
  };
  // Each case compares whole lists, so order and count both matter, and tables and views must stay
  // apart: OrderTotals is only among dbo's views, reporting has a view but no table, and names
  // with spaces come back without quotes.
  const Case cases[] = {
      {"dbo", {"AllTypes", "NotNullTypes", "Numbers", "Orders"}, {"OrderTotals"}},
      {"sales", {"Customers", "Order Lines"}, {}},
      {"reporting", {}, {"CustomerCountries"}},
      {"history", {"Orders 2023", "Orders2024"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schema);
    EXPECT_EQ(Dict().GetTableNames(c.schema), c.tables);
    EXPECT_EQ(Dict().GetViewNames(c.schema), c.views);
  }
}

TEST_F(Dictionary, ColumnTypesAsTheProgramWritesThem) {
  const TNameValueList types = Dict().GetDBFieldTypes("dbo", "AllTypes");
  const std::pair<const char*, const char*> expected[] = {
      {"Id", "int"},
      {"ColTinyint", "tinyint"},
      {"ColBit", "bit"},
      {"ColDecimal", "decimal(18,2)"},
      {"ColNumeric", "numeric(10,4)"},
      {"ColWideDecimal", "decimal(38,10)"},
      {"ColMoney", "money"},
      {"ColFloat", "float"},
      {"ColChar", "char(10)"},
      {"ColVarchar", "varchar(50)"},
      {"ColVarcharMax", "varchar(MAX)"},
      {"ColNchar", "nchar(5)"},
      {"ColNvarcharMax", "nvarchar(MAX)"},
      {"ColText", "text"},
      {"ColBinary", "binary"},
      {"ColVarbinary", "varbinary(16)"},
      {"ColVarbinaryMax", "varbinary(MAX)"},
      {"ColDatetime2", "datetime2"},
      {"ColDatetimeoffset", "datetimeoffset"},
      {"ColGuid", "uniqueidentifier"},
  };
  // Only a sample of the types is checked by text; the count then covers Id plus the 31 columns
  // that AllTypesColumns lists. The sample shows the shapes the program writes: precision and
  // scale for decimal and numeric, a length for char, varchar and varbinary, MAX for the unlimited
  // kinds, and a bare "binary".
  for (const auto& [column, type] : expected) EXPECT_EQ(types.Value(column), type) << column;
  EXPECT_EQ(types.Count(), 32);
  // The schema and the table travel as parameter values, not inside the text.
  const QJsonArray log = Server().LogEntries();
  ASSERT_FALSE(log.isEmpty());
  // The log was cleared in SetUp, so the first entry is the column request itself.
  const QJsonObject entry = log[0].toObject();
  // The request is sent as a prepared execution with parameters, and the text refers to them as
  // @P1 and @P2.
  EXPECT_EQ(entry.value("proc").toString(), "sp_prepexec");
  EXPECT_EQ(entry.value("text").toString(),
            "SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, "
            "CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=@P1 "
            "and TABLE_NAME =@P2");
  const QJsonArray params = entry.value("params").toArray();
  ASSERT_EQ(params.size(), 2);
  EXPECT_EQ(params[0].toObject().value("value").toString(), "dbo");
  EXPECT_EQ(params[1].toObject().value("value").toString(), "AllTypes");
}

// The quoted name is compared as one whole value and matches no schema, so both lookups come back
// empty instead of matching every row.
TEST_F(Dictionary, ANameWithAQuoteStaysAValue) {
  // A schema name that would end the literal in a text-built statement.
  EXPECT_TRUE(Dict().GetDBFieldTypes("dbo' or '1'='1", "AllTypes").Names().isEmpty());
  EXPECT_TRUE(Dict().GetTableNames("x' or '1'='1").isEmpty());
}

}  // namespace
}  // namespace mssqltest
