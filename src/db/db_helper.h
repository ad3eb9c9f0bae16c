#pragma once
// TDBHelper: the SQL dialect of a database kind — quoting names, string
// literals, the keep-alive statement, the first-n-rows form of a statement and
// the texts that name large-object types. The base is neutral; each kind
// derives its own (TMsSqlDBHelper, TSQLiteDBHelper, TPostgreSQLDBHelper), created
// by name.
//
// QuoteName of every kind yields one identifier whatever the name holds: a
// quote character inside is doubled, so a name cannot end its quotes early and
// add SQL of its own. A name that already is one correctly quoted identifier is
// left as it is.
#include <QString>
#include <QStringList>

#include "base/object.h"

class TDBConnection;

class TDBHelper : public TObject {
 public:
  virtual QString QuoteName(const QString& name) const { return name; }
  // Every "'" doubled; no quotes added.
  virtual QString EscapeString(const QString& text) const;
  // The statement the database-writer tools run per row: insert the record, or
  // update it when a row with its key exists. `record` holds value texts as
  // they go into the statement, parallel to `columns`.
  virtual QString GetUpsertSql(const QString& schema, const QString& table,
                               const QStringList& record, const QStringList& columns,
                               const QString& keyColumn) const = 0;
  virtual QString GetParamExpr(const QString& parameter) const;
  virtual QString GetParamExpr(const QString& parameter, const QString& type) const;
  virtual bool NeedsStringToDateFunction() const = 0;
  // Raises "Class: " + class name + " Should implement GetStringToDateFunction"
  // when a kind needs the function but does not give it; empty otherwise.
  virtual QString GetStringToDateFunction() const;
  // A cheap statement that proves the connection alive; empty when connected
  // is alive enough.
  virtual QString GetKeepAliveSql() const { return QString(); }
  // The statement limited to its first n rows.
  virtual QString GetTopNSql(const QString& sql, int n) const { return sql; }
  virtual QString GetBlobTypesText() const { return QStringLiteral("BLOB"); }
  virtual QString GetClobTypesText() const { return QStringLiteral("CLOB"); }
  virtual bool CanUseRecordCount(TDBConnection& connection, const QString& sql) const {
    return true;
  }

  // QuoteName(trimmed table), after QuoteName(trimmed schema) + "." when the
  // trimmed schema is not empty.
  QString QualifyName(const QString& schema, const QString& table) const;
  // The quoted names joined with ",".
  QString QuoteNameList(const QStringList& names) const;
};

// `name` enclosed in `open`/`close` with every `close` inside doubled, unless it
// already is exactly such a quoted identifier.
QString QuoteIdentifier(const QString& name, QChar open, QChar close);

// The upsert of the kinds that have "on conflict": "insert into " + table +
// " (" + columns + ") values (" + record + ") on conflict (" + key +
// ") do update set " + column=value pairs, names quoted by `helper`.
QString OnConflictUpsertSql(const TDBHelper& helper, const QString& schema, const QString& table,
                            const QStringList& record, const QStringList& columns,
                            const QString& keyColumn);
// The statement followed by " limit " + n.
QString LimitSql(const QString& sql, int n);
