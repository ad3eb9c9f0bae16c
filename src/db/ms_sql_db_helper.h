#pragma once
// TMsSqlDBHelper: the SQL Server dialect — names in brackets ("]" doubled),
// "select top n", the keep-alive "select getdate()".
#include "db/db_helper.h"

class TMsSqlDBHelper : public TDBHelper {
 public:
  // [name]; a name that already is a bracketed identifier stays as it is.
  QString QuoteName(const QString& name) const override;
  QString GetUpsertSql(const QString& schema, const QString& table, const QStringList& record,
                       const QStringList& columns, const QString& keyColumn) const override;
  using TDBHelper::GetParamExpr;
  // "convert(" + type + ",:" + parameter + ")".
  QString GetParamExpr(const QString& parameter, const QString& type) const override;
  bool NeedsStringToDateFunction() const override { return false; }
  QString GetKeepAliveSql() const override { return QStringLiteral("select getdate()"); }
  // "select top " + n + what follows the statement's first "select".
  QString GetTopNSql(const QString& sql, int n) const override;
  QString GetBlobTypesText() const override { return QStringLiteral("IMAGE, VARBINARY(MAX)"); }
  QString GetClobTypesText() const override { return QStringLiteral("[N]TEXT, [N]VARCHAR(MAX)"); }
};
