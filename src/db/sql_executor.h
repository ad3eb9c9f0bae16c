#pragma once
// TSqlExecutor: runs SQL scripts on the connection of a database kind (the
// command line's "sql" action, the SQL window). TUniSqlExecutor runs them
// through the script runner: statements in order, the first failure ends the
// run with an exception carrying the driver's message.
#include <QString>

#include "base/object.h"
#include "db/db_script.h"

class TDBConnection;

class TSqlExecutor : public TObject {
 public:
  // True when every statement ran.
  virtual bool Execute(const QString& sql) = 0;
};

class TUniSqlExecutor : public TSqlExecutor {
 public:
  explicit TUniSqlExecutor(TDBConnection* connection = nullptr);
  void SetConnection(TDBConnection* connection) { FConnection = connection; }
  // Logs the whole text at debug level, then runs it.
  bool Execute(const QString& sql) override;

 private:
  TDBScript FScript;
  TDBConnection* FConnection = nullptr;
  bool FSuccess = false;
};
