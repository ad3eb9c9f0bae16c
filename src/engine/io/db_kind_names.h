#pragma once
// Names of database kinds and of their kind-specific classes.
//
// NormalizeDBKind: the lower-cased name is searched for "postgres", "sql server",
// "mysql", "mariadb", "odbc", "sqlite", "dbf" (in that order); the first found
// gives "Postgres", "MsSql", "Mysql", "Mysql", "Odbc", "Sqlite", "DBF"; a name equal to one of
// those kinds in other letter case ("mssql") gives that kind; otherwise the name comes back
// unchanged.
// So the kind "MsSql" and the provider name "SQL Server" both give "MsSql".
//
// DBKindToProviderName: "MsSql" → "SQL Server", "Mysql" → "MySQL",
// "Postgres" → "PostgreSQL", "Sqlite" → "SQLite", "Odbc" → "ODBC"; other kinds
// unchanged.
//
// QualifiedClassName(name, suffix): with k = NormalizeDBKind(name), the
// registry name "U" + k + suffix + ".T" + k + suffix ("UMsSqlDBHelper.TMsSqlDBHelper").
#include <QString>
#include <QStringList>

QString NormalizeDBKind(const QString& name);
QString DBKindToProviderName(const QString& kind);
QString QualifiedClassName(const QString& name, const QString& suffix);

// The kinds whose classes are registered (creation by name), in the order
// "MsSql", "Postgres", "Mysql", "Odbc", "Sqlite", "DBF".
QStringList KnownDBKinds();
