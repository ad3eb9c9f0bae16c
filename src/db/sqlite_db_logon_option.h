#pragma once
// TSQLiteDBLogonOption: SQLite connection settings — the database file path,
// nothing else (no server, port, login or schemas). Recent list "SqliteList";
// command line sqlite_database with the alias database.
#include "db/db_logon_option.h"

class TSQLiteDBLogonOption : public TDBLogonOption {
 public:
  QString FDatabase;

  bool Validate() override;
  void LoadFromParams(const QStringList& params) override;
  QString GetCmdLineParams() const override;
  void ReadFromConnection(const TDBConnection& connection) override;
  void ApplyToConnection(TDBConnection& connection) const override;
  QString GetDBType() const override { return QStringLiteral("SQLite"); }

 protected:
  void LoadFromRegistryEntry(QSettings& entry) override;
  void SaveToRegistryEntry(QSettings& entry) const override;
  const TIniFields& Fields() const override;
};
