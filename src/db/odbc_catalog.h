#pragma once
// The ODBC driver manager's catalog and information functions on the
// connection QODBC opened (SQLTables, SQLColumns, SQLPrimaryKeys,
// SQLStatistics, SQLGetInfo, the access mode), and the data sources it knows (SQLDataSources).
// The driver manager (unixODBC) is the one QODBC is linked with; its functions
// are looked up at run time, so db links no ODBC library of its own.
//
// Names go to the driver as arguments of the catalog functions, never as SQL
// text. Failures raise EDBError with the driver's diagnostic.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

enum class TOdbcCatalogCall { Tables, Columns, PrimaryKeys, Statistics };

// The rows of a catalog call, each as the texts of the result columns asked
// for (1-based ODBC column numbers; a NULL is the empty text). Arguments:
//   Tables       schema, table pattern, table type ("TABLE", "VIEW")
//   Columns      schema, table, column pattern
//   PrimaryKeys  schema, table
//   Statistics   schema, table
// An empty schema is left out (every schema), an empty pattern is "%".
QList<QStringList> OdbcCatalogRows(const QSqlDatabase& database, TOdbcCatalogCall call,
                                   const QStringList& arguments, const QList<int>& columns);

// The schemas the driver lists (SQLTables with SQL_ALL_SCHEMAS); empty for a
// driver without schemas.
QStringList OdbcSchemaNames(const QSqlDatabase& database);
// The catalogs (databases) the driver lists.
QStringList OdbcCatalogNames(const QSqlDatabase& database);

// A text of SQLGetInfo: "IdentifierQuote" (SQL_IDENTIFIER_QUOTE_CHAR),
// "DBMSName", "DBMSVersion", "DriverName", "DataSourceName".
QString OdbcInfoText(const QSqlDatabase& database, const QString& name);

// Whether the driver lets a row's columns be read in any order
// (SQLGetInfo SQL_GETDATA_EXTENSIONS has SQL_GD_ANY_ORDER).
bool OdbcReadsColumnsInAnyOrder(const QSqlDatabase& database);

// The connection's access mode (SQL_ATTR_ACCESS_MODE): whether it is
// SQL_MODE_READ_ONLY, and setting it (SQL_MODE_READ_WRITE for false). Both
// raise EDBError with the driver's diagnostic when the driver refuses.
bool OdbcAccessModeIsReadOnly(const QSqlDatabase& database);
void SetOdbcAccessModeReadOnly(const QSqlDatabase& database, bool readOnly);

// The data sources of the user's and the system's odbc.ini, by name (sorted,
// without duplicates); empty when no driver manager can be loaded.
QStringList OdbcDataSourceNames();
