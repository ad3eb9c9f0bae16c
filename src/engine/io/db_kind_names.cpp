/*
 * Maps database names and provider texts to canonical kind names, and builds the registry class
 * names through which kind-specific classes are created. KnownDBKinds probes that registry.
 */
#include "engine/io/db_kind_names.h"

#include "base/rtti_util.h"

QString NormalizeDBKind(const QString& name) {
  static const struct {
    const char* word;
    const char* kind;
  } kWords[] = {
      {"postgres", "Postgres"}, {"sql server", "MsSql"}, {"mysql", "Mysql"}, {"mariadb", "Mysql"},
      {"odbc", "Odbc"},         {"sqlite", "Sqlite"},    {"dbf", "DBF"}};
  const QString lower = name.toLower();
  // This is a substring search in table order: "PostgreSQL" lowers to "postgresql", which contains
  // "postgres" and gives "Postgres".
  for (const auto& entry : kWords)
    if (lower.contains(QLatin1String(entry.word))) return QLatin1String(entry.kind);
  // A kind name in other letter case ("mssql" from the command line) is that kind;
  // the provider and class lookups need its own spelling.
  for (const auto& entry : kWords)
    if (name.compare(QLatin1String(entry.kind), Qt::CaseInsensitive) == 0)
      return QLatin1String(entry.kind);
  // An unrecognised name comes back in its own letter case.
  return name;
}

QString DBKindToProviderName(const QString& kind) {
  if (kind == QLatin1String("MsSql")) return QStringLiteral("SQL Server");
  if (kind == QLatin1String("Mysql")) return QStringLiteral("MySQL");
  if (kind == QLatin1String("Postgres")) return QStringLiteral("PostgreSQL");
  if (kind == QLatin1String("Sqlite")) return QStringLiteral("SQLite");
  if (kind == QLatin1String("Odbc")) return QStringLiteral("ODBC");
  return kind;
}

QString QualifiedClassName(const QString& name, const QString& suffix) {
  const QString kind = NormalizeDBKind(name);
  // With name "sql server" and suffix "DBDictionary", the kind is "MsSql" and the result is
  // "UMsSqlDBDictionary.TMsSqlDBDictionary".
  return QLatin1Char('U') + kind + suffix + QStringLiteral(".T") + kind + suffix;
}

QStringList KnownDBKinds() {
  QStringList kinds;
  // A kind is listed only when its DBDictionary class is registered.
  for (const char* kind : {"MsSql", "Postgres", "Mysql", "Odbc", "Sqlite", "DBF"})
    if (TRttiUtil::IsClassKnown(
            QualifiedClassName(QLatin1String(kind), QStringLiteral("DBDictionary"))))
      kinds.append(QLatin1String(kind));
  return kinds;
}
