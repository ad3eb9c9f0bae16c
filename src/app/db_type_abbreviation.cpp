/*
 * Maps five short database kind names to their full ones by exact, case-sensitive comparison, so
 * "sql" or "MsSql" come back unchanged.
 */
#include "app/db_type_abbreviation.h"

QString ExpandDBTypeAbbreviation(const QString& name) {
  if (name == QLatin1String("My")) return QStringLiteral("Mysql");
  if (name == QLatin1String("Ora")) return QStringLiteral("Oracle");
  if (name == QLatin1String("PG")) return QStringLiteral("Postgres");
  if (name == QLatin1String("Sql")) return QStringLiteral("MsSql");
  if (name == QLatin1String("Mdb")) return QStringLiteral("Access");
  return name;
}
