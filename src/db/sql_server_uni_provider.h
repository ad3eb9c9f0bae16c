#pragma once
// TSQLServerUniProvider: the provider "SQL Server" — Qt's QODBC driver with the
// ODBC driver named in config.ini (FreeTDS by default). Scripts are cut into
// batches at lines holding only GO; each batch goes to the server as one request.
#include "db/db_provider.h"

class TSQLServerUniProvider : public TDBProvider {
 public:
  QString GetProviderName() const override { return QStringLiteral("SQL Server"); }
  // FreeTDS has no multiple active result sets.
  bool SupportsMultipleActiveResults() const override { return false; }
  QString GetDriverName() const override { return QStringLiteral("QODBC"); }
  void PrepareDatabase(QSqlDatabase& database, const TDBConnection& connection) const override;
  QStringList SplitScript(const QString& script) const override;
  // A query is run as it is given: a batch ("set nocount on; select ...") or
  // a stored procedure returns its rows. The server has no read-only mode of
  // a connection, so BeginReadOnly keeps the default; the reader still runs
  // the text once.
  bool RunsQueryBatches() const override { return true; }
  TFieldType GetFieldType(const QSqlQuery& query, int column) const override;
  // Decimals, money, floats, datetime2, time and datetimeoffset are read past
  // QODBC (odbc_exact_value_reader.h).
  std::unique_ptr<TExactValueReader> NewExactValueReader(const QSqlQuery& query) const override;
  TBoundSql GetMetaDataSql(const QString& kind,
                           const TMetaDataRestrictions& restrictions) const override;
};

// The field type of an ODBC column from its SQL type code, decimal digits and
// column size (0 or less for the (max) types).
TFieldType OdbcSqlTypeToFieldType(int sqlType, int decimalDigits, int columnSize);
