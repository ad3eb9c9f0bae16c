/*
 * Loads the ODBC driver manager's functions at run time into one table and uses them on the
 * connection handle that the Qt driver of a QSqlDatabase exposes. Api resolves the table once.
 * CheckedApi raises EDBError when the table is incomplete, and every function here except
 * OdbcDataSourceNames goes through it. A catalog call allocates a TStatement on the connection and
 * passes names as TWideArgument parameters. It then runs one catalog function and fetches every
 * row with Rows, which reads each requested column as text through ColumnText. Failures become
 * EDBError carrying the first diagnostic record of the failing handle.
 */
#include "db/odbc_catalog.h"

#include <sql.h>
#include <sqlext.h>

#include <QLibrary>
#include <QSqlDriver>
#include <QVariant>
#include <utility>

#include "db/db_error.h"

namespace {

using TAllocHandle = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
using TFreeHandle = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE);
using TSetEnvAttr = SQLRETURN (*)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
using TTables = SQLRETURN (*)(SQLHSTMT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*,
                              SQLSMALLINT, SQLWCHAR*, SQLSMALLINT);
using TPrimaryKeys = SQLRETURN (*)(SQLHSTMT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT,
                                   SQLWCHAR*, SQLSMALLINT);
using TStatistics = SQLRETURN (*)(SQLHSTMT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT,
                                  SQLWCHAR*, SQLSMALLINT, SQLUSMALLINT, SQLUSMALLINT);
using TFetch = SQLRETURN (*)(SQLHSTMT);
using TGetData = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
using TGetInfo = SQLRETURN (*)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);
using TGetDiagRec = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR*, SQLINTEGER*,
                                  SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*);
using TSetConnectAttr = SQLRETURN (*)(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER);
using TGetConnectAttr = SQLRETURN (*)(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
using TDataSources = SQLRETURN (*)(SQLHENV, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                   SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*);

// Function pointers of the driver manager, null until resolved. Columns reuses the TTables
// signature because SQLColumnsW takes the same four name arguments as SQLTablesW.
struct TOdbcApi {
  TAllocHandle AllocHandle = nullptr;
  TFreeHandle FreeHandle = nullptr;
  TSetEnvAttr SetEnvAttr = nullptr;
  TTables Tables = nullptr;
  TTables Columns = nullptr;
  TPrimaryKeys PrimaryKeys = nullptr;
  TStatistics Statistics = nullptr;
  TFetch Fetch = nullptr;
  TGetData GetData = nullptr;
  TGetInfo GetInfo = nullptr;
  TGetDiagRec GetDiagRec = nullptr;
  TDataSources DataSources = nullptr;
  TSetConnectAttr SetConnectAttr = nullptr;
  TGetConnectAttr GetConnectAttr = nullptr;
  // True only when all 14 pointers resolved, so a library that is only partly loaded counts as
  // missing.
  bool Complete() const {
    return AllocHandle && FreeHandle && SetEnvAttr && Tables && Columns && PrimaryKeys &&
           Statistics && Fetch && GetData && GetInfo && GetDiagRec && DataSources &&
           SetConnectAttr && GetConnectAttr;
  }
};

const TOdbcApi& Api() {
  // The function-local static is built once, on first use, and C++ makes that initialization
  // thread-safe. Later calls return the same table even if loading failed.
  static const TOdbcApi api = [] {
    TOdbcApi found;
    // Tried in order: libodbc with major version 2, then odbc32 with no version number (QLibrary's
    // -1).
    const std::pair<const char*, int> libraries[] = {{"odbc", 2}, {"odbc32", -1}};
    for (const auto& [name, version] : libraries) {
      // QLibrary's destructor does not unload the library, so the resolved pointers stay valid
      // after this object goes out of scope.
      QLibrary library(QLatin1String(name), version);
      auto resolve = [&library](const char* symbol) { return library.resolve(symbol); };
      found.AllocHandle = reinterpret_cast<TAllocHandle>(resolve("SQLAllocHandle"));
      found.FreeHandle = reinterpret_cast<TFreeHandle>(resolve("SQLFreeHandle"));
      found.SetEnvAttr = reinterpret_cast<TSetEnvAttr>(resolve("SQLSetEnvAttr"));
      found.Tables = reinterpret_cast<TTables>(resolve("SQLTablesW"));
      found.Columns = reinterpret_cast<TTables>(resolve("SQLColumnsW"));
      found.PrimaryKeys = reinterpret_cast<TPrimaryKeys>(resolve("SQLPrimaryKeysW"));
      found.Statistics = reinterpret_cast<TStatistics>(resolve("SQLStatisticsW"));
      found.Fetch = reinterpret_cast<TFetch>(resolve("SQLFetch"));
      found.GetData = reinterpret_cast<TGetData>(resolve("SQLGetData"));
      found.GetInfo = reinterpret_cast<TGetInfo>(resolve("SQLGetInfoW"));
      found.GetDiagRec = reinterpret_cast<TGetDiagRec>(resolve("SQLGetDiagRecW"));
      found.DataSources = reinterpret_cast<TDataSources>(resolve("SQLDataSourcesW"));
      found.SetConnectAttr = reinterpret_cast<TSetConnectAttr>(resolve("SQLSetConnectAttrW"));
      found.GetConnectAttr = reinterpret_cast<TGetConnectAttr>(resolve("SQLGetConnectAttrW"));
      // Each attempt reassigns every field, so stopping at the first complete library leaves no
      // pointer from an earlier one. When no library is complete, the last attempt's partial table
      // is kept and Complete stays false.
      if (found.Complete()) break;
    }
    return found;
  }();
  return api;
}

// Checked on every call, which the static table makes cheap. A missing driver manager then
// surfaces as EDBError instead of a call through a null pointer.
const TOdbcApi& CheckedApi() {
  if (!Api().Complete())
    throw EDBError(QStringLiteral("The ODBC driver manager can not be loaded"));
  return Api();
}

// Reads SQLWCHAR text as UTF-16. The length counts units, not bytes.
QString FromWide(const SQLWCHAR* text, qsizetype length) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

QString Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
  SQLWCHAR state[6] = {};
  SQLWCHAR message[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  // Only record 1 is read. The length comes back in characters and can exceed the buffer when the
  // message was cut, so it is capped at 1023 units with the terminator left out; a 1500-unit
  // message yields its first 1023.
  if (SQL_SUCCEEDED(CheckedApi().GetDiagRec(type, handle, 1, state, &native, message,
                                            SQLSMALLINT(std::size(message)), &length)))
    return FromWide(message, qMin<qsizetype>(length, qsizetype(std::size(message)) - 1)).trimmed();
  // Used when the handle has no diagnostic record or GetDiagRec itself fails.
  return QStringLiteral("The ODBC catalog call failed");
}

SQLHDBC ConnectionOf(const QSqlDatabase& database) {
  const QSqlDriver* driver = database.driver();
  if (!driver || !database.isOpen()) throw EDBError(QStringLiteral("Connection is not opened"));
  const QVariant handle = driver->handle();
  // The driver's handle must be a pointer-sized value. No handle, or a value of any other size, is
  // refused before it is read as a pointer.
  if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(void*)))
    throw EDBError(QStringLiteral("The ODBC driver gave no connection handle"));
  // The variant's storage holds the handle value itself, so its data pointer is read as a pointer
  // to SQLHDBC.
  return *static_cast<SQLHDBC const*>(handle.constData());
}

// An argument of a catalog function: the text, or null (SQL_NTS needs a
// pointer; a null pointer means "not restricted").
struct TWideArgument {
  explicit TWideArgument(const QString& text) : Text(text), Null(text.isEmpty()) {}
  // Text is a copy owned by this object, so the pointer stays valid as long as the argument lives,
  // which covers the catalog call. Length counts UTF-16 units, not bytes.
  SQLWCHAR* Pointer() { return Null ? nullptr : reinterpret_cast<SQLWCHAR*>(Text.data()); }
  SQLSMALLINT Length() const { return Null ? 0 : SQLSMALLINT(Text.size()); }
  QString Text;
  bool Null;
};

// Reads one column of the current row in chunks. With SQL_C_WCHAR the driver fills at most 511
// units plus a terminator per call and returns SQL_SUCCESS_WITH_INFO while more remains. indicator
// is the remaining length in bytes before each chunk, so it is divided into units and capped at
// 511. With two-byte SQLWCHAR, a 1300-unit value gives indicators of 2600, 1578 and 556 bytes,
// taking 511, 511 and 278 units; the last call returns SQL_SUCCESS.
QString ColumnText(SQLHSTMT statement, int column) {
  QString text;
  SQLWCHAR buffer[512];
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = CheckedApi().GetData(statement, SQLUSMALLINT(column), SQL_C_WCHAR, buffer,
                                              sizeof buffer, &indicator);
    // SQL_NO_DATA comes when an earlier call already returned the whole value.
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) throw EDBError(Diagnostic(SQL_HANDLE_STMT, statement));
    if (indicator == SQL_NULL_DATA) return {};
    const qsizetype capacity = qsizetype(std::size(buffer)) - 1;
    const qsizetype units =
        indicator == SQL_NO_TOTAL || indicator / qsizetype(sizeof(SQLWCHAR)) > capacity
            ? capacity
            : indicator / qsizetype(sizeof(SQLWCHAR));
    text += FromWide(buffer, units);
    if (rc == SQL_SUCCESS) break;
  }
  return text;
}

// Owns one statement handle on a connection for a single catalog call. It cannot be copied, so the
// handle is freed exactly once, in the destructor, even when a later step throws.
class TStatement {
 public:
  // On failure the diagnostic is read from the connection handle, since no statement handle exists
  // yet.
  explicit TStatement(SQLHDBC connection) {
    if (!SQL_SUCCEEDED(CheckedApi().AllocHandle(SQL_HANDLE_STMT, connection, &FHandle)))
      throw EDBError(Diagnostic(SQL_HANDLE_DBC, connection));
  }
  ~TStatement() { CheckedApi().FreeHandle(SQL_HANDLE_STMT, FHandle); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  SQLHSTMT Handle() const { return FHandle; }
  void Check(SQLRETURN rc) const {
    if (!SQL_SUCCEEDED(rc)) throw EDBError(Diagnostic(SQL_HANDLE_STMT, FHandle));
  }
  // Fetches until SQL_NO_DATA. Each row is the text of the listed columns, read in the order
  // given, with NULL as empty text. Any other failing fetch raises EDBError with the statement's
  // diagnostic.
  QList<QStringList> Rows(const QList<int>& columns) const {
    QList<QStringList> rows;
    for (;;) {
      const SQLRETURN rc = CheckedApi().Fetch(FHandle);
      if (rc == SQL_NO_DATA) break;
      Check(rc);
      QStringList row;
      for (int column : columns) row.append(ColumnText(FHandle, column));
      rows.append(row);
    }
    return rows;
  }

 private:
  SQLHSTMT FHandle = nullptr;
};

}  // namespace

// Resolving the API first reports a missing driver manager before the connection is examined. The
// statement lives to the end, so Rows fetches the result of the call just made. The catalog name
// is always null with length 0.
QList<QStringList> OdbcCatalogRows(const QSqlDatabase& database, TOdbcCatalogCall call,
                                   const QStringList& arguments, const QList<int>& columns) {
  const TOdbcApi& api = CheckedApi();
  TStatement statement(ConnectionOf(database));
  TWideArgument schema(arguments.value(0));
  const QString second = arguments.value(1);
  // SQLPrimaryKeys and SQLStatistics take a plain table name rather than a pattern. Only Tables
  // and Columns turn an empty table into "%"; for the other two an empty name stays null.
  TWideArgument table(second.isEmpty() && call != TOdbcCatalogCall::PrimaryKeys &&
                              call != TOdbcCatalogCall::Statistics
                          ? QStringLiteral("%")
                          : second);
  switch (call) {
    case TOdbcCatalogCall::Tables: {
      // An empty type list is passed as null and leaves table types unrestricted.
      TWideArgument type(arguments.value(2));
      statement.Check(api.Tables(statement.Handle(), nullptr, 0, schema.Pointer(), schema.Length(),
                                 table.Pointer(), table.Length(), type.Pointer(), type.Length()));
      break;
    }
    case TOdbcCatalogCall::Columns: {
      TWideArgument column(arguments.value(2).isEmpty() ? QStringLiteral("%") : arguments.value(2));
      statement.Check(api.Columns(statement.Handle(), nullptr, 0, schema.Pointer(), schema.Length(),
                                  table.Pointer(), table.Length(), column.Pointer(),
                                  column.Length()));
      break;
    }
    case TOdbcCatalogCall::PrimaryKeys:
      statement.Check(api.PrimaryKeys(statement.Handle(), nullptr, 0, schema.Pointer(),
                                      schema.Length(), table.Pointer(), table.Length()));
      break;
    case TOdbcCatalogCall::Statistics:
      // SQL_INDEX_ALL lists unique and non-unique indexes alike. SQL_QUICK lets the driver skip
      // cardinality and page counts that are not readily available.
      statement.Check(api.Statistics(statement.Handle(), nullptr, 0, schema.Pointer(),
                                     schema.Length(), table.Pointer(), table.Length(),
                                     SQL_INDEX_ALL, SQL_QUICK));
      break;
  }
  return statement.Rows(columns);
}

namespace {

// Keeps the first column of each row once, in the order first met, and drops empty values such as
// a NULL catalog or schema.
QStringList DistinctFirst(const QList<QStringList>& rows) {
  QStringList names;
  for (const QStringList& row : rows)
    if (!row.value(0).isEmpty() && !names.contains(row.value(0))) names.append(row.value(0));
  return names;
}

}  // namespace

QStringList OdbcSchemaNames(const QSqlDatabase& database) {
  const TOdbcApi& api = CheckedApi();
  TStatement statement(ConnectionOf(database));
  // These are empty strings, not null pointers. With an empty catalog, table and type and "%" as
  // schema, SQLTables lists schemas instead of tables (SQL_ALL_SCHEMAS); column 2 is TABLE_SCHEM.
  SQLWCHAR all[] = {u'%', 0};
  SQLWCHAR empty[] = {0};
  statement.Check(api.Tables(statement.Handle(), empty, 0, all, SQL_NTS, empty, 0, empty, 0));
  QStringList names = DistinctFirst(statement.Rows({2}));
  names.sort(Qt::CaseInsensitive);
  return names;
}

QStringList OdbcCatalogNames(const QSqlDatabase& database) {
  const TOdbcApi& api = CheckedApi();
  TStatement statement(ConnectionOf(database));
  SQLWCHAR all[] = {u'%', 0};
  SQLWCHAR empty[] = {0};
  // The same special case for catalogs: "%" as catalog with an empty schema, table and type lists
  // catalogs (SQL_ALL_CATALOGS), read from column 1, TABLE_CAT.
  statement.Check(api.Tables(statement.Handle(), all, SQL_NTS, empty, 0, empty, 0, empty, 0));
  QStringList names = DistinctFirst(statement.Rows({1}));
  names.sort(Qt::CaseInsensitive);
  return names;
}

QString OdbcInfoText(const QSqlDatabase& database, const QString& name) {
  static const std::pair<const char*, SQLUSMALLINT> kInfos[] = {
      {"IdentifierQuote", SQL_IDENTIFIER_QUOTE_CHAR},
      {"DBMSName", SQL_DBMS_NAME},
      {"DBMSVersion", SQL_DBMS_VER},
      {"DriverName", SQL_DRIVER_NAME},
      {"DataSourceName", SQL_DATA_SOURCE_NAME}};
  // type stays 0 when the name matches no entry, and the unknown name is refused before the
  // connection is looked at.
  SQLUSMALLINT type = 0;
  for (const auto& [infoName, infoType] : kInfos)
    if (name == QLatin1String(infoName)) type = infoType;
  if (type == 0) throw EDBError(QStringLiteral("Unknown ODBC information: ") + name);
  const SQLHDBC connection = ConnectionOf(database);
  SQLWCHAR buffer[256] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(CheckedApi().GetInfo(connection, type, buffer, sizeof buffer, &length)))
    throw EDBError(Diagnostic(SQL_HANDLE_DBC, connection));
  // GetInfo reports string length in bytes. It is turned into units and capped at 255, the buffer
  // minus its terminator; 14 bytes give 7 units.
  return FromWide(buffer, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)),
                                          qsizetype(std::size(buffer)) - 1));
}

bool OdbcReadsColumnsInAnyOrder(const QSqlDatabase& database) {
  const SQLHDBC connection = ConnectionOf(database);
  SQLUINTEGER extensions = 0;
  // A driver that cannot answer is taken as not allowing any order, and no error is raised.
  if (!SQL_SUCCEEDED(CheckedApi().GetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions,
                                          sizeof extensions, nullptr)))
    return false;
  return (extensions & SQL_GD_ANY_ORDER) != 0;
}

bool OdbcAccessModeIsReadOnly(const QSqlDatabase& database) {
  const SQLHDBC connection = ConnectionOf(database);
  SQLUINTEGER mode = SQL_MODE_READ_WRITE;
  // The attribute is an integer, so ODBC ignores the buffer length of 0. Unlike the
  // SQL_GETDATA_EXTENSIONS query, a refusal here raises EDBError.
  if (!SQL_SUCCEEDED(
          CheckedApi().GetConnectAttr(connection, SQL_ATTR_ACCESS_MODE, &mode, 0, nullptr)))
    throw EDBError(Diagnostic(SQL_HANDLE_DBC, connection));
  return mode == SQL_MODE_READ_ONLY;
}

void SetOdbcAccessModeReadOnly(const QSqlDatabase& database, bool readOnly) {
  const SQLHDBC connection = ConnectionOf(database);
  const SQLULEN mode = readOnly ? SQL_MODE_READ_ONLY : SQL_MODE_READ_WRITE;
  // ODBC passes an integer attribute in the pointer argument itself, so the value is cast rather
  // than its address.
  if (!SQL_SUCCEEDED(CheckedApi().SetConnectAttr(connection, SQL_ATTR_ACCESS_MODE,
                                                 reinterpret_cast<SQLPOINTER>(mode), 0)))
    throw EDBError(Diagnostic(SQL_HANDLE_DBC, connection));
}

// Needs no connection and never throws. An incomplete API or a failing call yields the names
// gathered so far, an empty list at worst. It uses its own environment handle, freed before
// returning.
QStringList OdbcDataSourceNames() {
  if (!Api().Complete()) return {};
  const TOdbcApi& api = Api();
  SQLHENV environment = nullptr;
  if (!SQL_SUCCEEDED(api.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) return {};
  // ODBC 3 behaviour is declared on the new environment before it is used; the result is not
  // checked.
  api.SetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  QStringList names;
  SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
  SQLWCHAR description[256];
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT descriptionLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  // The first call starts the list and later calls continue it until the driver manager stops
  // succeeding. nameLength is in characters and is capped at SQL_MAX_DSN_LENGTH, the buffer size
  // minus its terminator. A name returned twice is kept once.
  while (SQL_SUCCEEDED(api.DataSources(environment, direction, name, SQLSMALLINT(std::size(name)),
                                       &nameLength, description,
                                       SQLSMALLINT(std::size(description)), &descriptionLength))) {
    const QString text = FromWide(name, qMin<qsizetype>(nameLength, SQL_MAX_DSN_LENGTH));
    if (!text.isEmpty() && !names.contains(text)) names.append(text);
    direction = SQL_FETCH_NEXT;
  }
  api.FreeHandle(SQL_HANDLE_ENV, environment);
  names.sort(Qt::CaseInsensitive);
  return names;
}
