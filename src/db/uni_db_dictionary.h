#pragma once
// TUniDBDictionary: the dictionary parts every kind reached through the
// database contract shares — table and view lists from the metadata, new
// queries on the connection, the connection's description.
#include <memory>

#include "db/db_dictionary.h"

class TUniDBDictionary : public TDBDictionary {
 public:
  QString GetConnectionDescription() const override;
  QStringList GetTableNames(const QString& schema) override;
  QStringList GetViewNames(const QString& schema) override;

  // A new query on the connection, owned by the caller.
  std::unique_ptr<TDBQuery> NewQuery() const;
  // Table names of a schema of one type ("TABLE" or "VIEW"), in result order.
  QStringList GetTableNamesOfType(const QString& schema, const QString& type);
  // The server's version number (0 when it cannot be told).
  virtual int GetServerVersion() = 0;
  // The version as shown to users.
  virtual QString GetServerVersionText() { return QString::number(GetServerVersion()); }
  virtual QStringList GetDatabaseNames() = 0;

 protected:
  // The first column of every row of a statement with parameters.
  QStringList FirstColumn(const QString& sql, const QVariantList& params = {}) const;
};
