#pragma once
// TDBObjectFactory: everything that depends on the kind of database, for one
// kind ("MsSql", "Sqlite"): owns the logon service (and through it the
// connection), the dictionary and the script executor, and creates the kind's
// classes by name (QualifiedClassName(kind, role), see db_kind_names.h).
//
// A name the registry does not know raises "Can not find class type: " + name;
// an object of the wrong class raises "Cast Error: TObject to " + expected +
// ", Real type: " + actual. Destruction frees the executor, the dictionary and
// the logon service, in that order.
#include <QString>
#include <memory>

#include "base/object.h"

class TDBConnection;
class TDBDictionary;
class TDBHelper;
class TDBLogon;
class TDBLogonOption;
class TSqlExecutor;

class TDBObjectFactory : public TObject {
 public:
  explicit TDBObjectFactory(const QString& kind);
  ~TDBObjectFactory() override;

  virtual QString GetDBType() const { return FDBType; }
  virtual TDBDictionary& GetDictionary() const { return *FDictionary; }
  virtual TDBLogon& GetLogon() const { return *FLogon; }
  virtual TSqlExecutor& GetSqlExecutor() const { return *FSqlExecutor; }
  TDBConnection& GetConnection() const;

  // A connection of the kind's provider ("SQL Server" for "MsSql"), never prompting.
  static std::unique_ptr<TDBConnection> NewConnection(const QString& kind);
  // The dictionary of the connection's provider, bound to the connection.
  static std::unique_ptr<TDBDictionary> NewDictionary(TDBConnection& connection);
  // The dialect helper of a kind or provider name.
  static std::unique_ptr<TDBHelper> NewDBHelper(const QString& name);
  static std::unique_ptr<TDBLogonOption> NewDBLogonOption(const QString& kind);
  static std::unique_ptr<TDBLogon> NewLogon(const QString& kind);
  static std::unique_ptr<TSqlExecutor> NewSqlExecutor(TDBConnection& connection);

 private:
  QString FDBType;
  std::unique_ptr<TDBLogon> FLogon;
  std::unique_ptr<TDBDictionary> FDictionary;
  std::unique_ptr<TSqlExecutor> FSqlExecutor;
};
