#pragma once
// TOdbcDBHelper: the dialect of an ODBC data source — names quoted with the
// driver's identifier quote (OdbcIdentifierQuote; inner quotes doubled; left
// bare when the driver quotes no names), the keep-alive "select 1" left out
// (not every database takes a select without a table), and no first-n form
// (the statement runs whole and the reader stops after n rows).
#include "db/db_helper.h"

class TOdbcDBHelper : public TDBHelper {
 public:
  QString QuoteName(const QString& name) const override;
  // An update of the keyed row followed by an insert is not one statement;
  // the kind offers a plain insert.
  QString GetUpsertSql(const QString& schema, const QString& table, const QStringList& record,
                       const QStringList& columns, const QString& keyColumn) const override;
  bool NeedsStringToDateFunction() const override { return false; }
};
