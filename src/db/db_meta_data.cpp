/*
 * Maps restriction names onto fields and, on Open, lets the connection's provider turn kind and
 * restrictions into SQL with parameters, which the query then runs.
 */
#include "db/db_meta_data.h"

#include "db/db_connection.h"
#include "db/db_error.h"

void TDBMetaData::SetRestriction(const QString& name, const QString& value) {
  // A name given twice keeps the last value; any other name raises EDBError.
  if (name == QLatin1String("TABLE_CATALOG"))
    FRestrictions.Catalog = value;
  else if (name == QLatin1String("TABLE_SCHEMA"))
    FRestrictions.Schema = value;
  else if (name == QLatin1String("TABLE_NAME"))
    FRestrictions.Table = value;
  else if (name == QLatin1String("TABLE_TYPE"))
    FRestrictions.TableType = value;
  else
    throw EDBError(QStringLiteral("Unknown metadata restriction: ") + name);
}

void TDBMetaData::Open() {
  TDBConnection* connection = FQuery.GetConnection();
  if (!connection) throw EDBError(QStringLiteral("Connection is not defined"));
  const TBoundSql bound = connection->GetProvider().GetMetaDataSql(FKind, FRestrictions);
  if (bound.Sql.isEmpty()) throw EDBError(QStringLiteral("Unknown metadata kind: ") + FKind);
  FQuery.SetSql(bound.Sql);
  // Parameters of an earlier Open are cleared before the new ones are added in order.
  FQuery.ClearParams();
  for (const QVariant& value : bound.Params) FQuery.AddParam(value);
  FQuery.SetQueryRecCount(false);
  FQuery.Execute();
}
