#pragma once
// TDBConnection: one database connection of a provider ("SQL Server",
// "SQLite", "PostgreSQL"). Settings (server, port, database, user name,
// password and the provider options "Authentication", "SSLMode") are plain
// values until Connect, which hands them to the provider and opens the driver
// connection. There is never a login prompt. A failed Connect raises EDBError
// with the driver's text.
//
// The provider object is either handed in (SetProvider, not owned: the logon
// service keeps it) or, when none was, created by name at the first Connect.
// Queries, scripts and metadata requests run on the open connection; the
// connection must outlive them.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <mutex>

class TDBProvider;
struct TReadOnlyState;

class TDBConnection {
 public:
  TDBConnection();
  ~TDBConnection();
  TDBConnection(const TDBConnection&) = delete;
  TDBConnection& operator=(const TDBConnection&) = delete;

  const QString& GetProviderName() const { return FProviderName; }
  void SetProviderName(const QString& name) { FProviderName = name; }
  void SetProvider(TDBProvider* provider) { FProvider = provider; }
  // The provider of this connection, created from the provider name when none
  // was handed in ("Can not find class type: ..." when the name is unknown).
  TDBProvider& GetProvider();

  const QString& GetServer() const { return FServer; }
  void SetServer(const QString& server) { FServer = server; }
  int GetPort() const { return FPort; }
  void SetPort(int port) { FPort = port; }
  const QString& GetDatabase() const { return FDatabase; }
  void SetDatabase(const QString& database) { FDatabase = database; }
  const QString& GetUsername() const { return FUsername; }
  void SetUsername(const QString& username) { FUsername = username; }
  const QString& GetPassword() const { return FPassword; }
  void SetPassword(const QString& password) { FPassword = password; }

  // Provider options by name ("Authentication" = "auServer" or "auWindows").
  QString GetSpecificOption(const QString& name) const { return FSpecificOptions.value(name); }
  void SetSpecificOption(const QString& name, const QString& value) {
    FSpecificOptions.insert(name, value);
  }

  // A second connection with this one's provider and settings, not connected
  // yet (for a reader that keeps a result open while others use this one).
  std::unique_ptr<TDBConnection> NewSibling();

  void Connect();
  void Open() { Connect(); }
  void Disconnect();
  void Close() { Disconnect(); }
  bool IsConnected() const;

  // The open driver connection, for the contract classes of src/db only.
  QSqlDatabase GetSqlDatabase() const;
  // Held while the driver connection is used: a query reading ahead on a
  // thread of its own (TDBQuery::StartReadAhead) and the queries of the
  // connection's own thread take turns through it.
  std::recursive_mutex& DriverMutex() const { return FDriverMutex; }

  // Read-only use, counted (see TReadOnlyScope): the first EnterReadOnly asks
  // the provider to put the connection into its read-only mode (raising
  // EDBError when it cannot), the last LeaveReadOnly puts it back; a failure
  // to put it back is logged.
  void EnterReadOnly();
  void LeaveReadOnly();
  bool IsReadOnly() const { return FReadOnlyUses > 0; }

 private:
  QString FConnectionName;
  QString FProviderName;
  TDBProvider* FProvider = nullptr;
  std::unique_ptr<TDBProvider> FOwnProvider;
  QString FServer;
  int FPort = 0;
  QString FDatabase;
  QString FUsername;
  QString FPassword;
  QHash<QString, QString> FSpecificOptions;
  mutable std::recursive_mutex FDriverMutex;
  int FReadOnlyUses = 0;
  std::unique_ptr<TReadOnlyState> FReadOnlyState;
};

// An export's reading of its source: from construction to destruction the
// connection only reads (TDBProvider::BeginReadOnly). Scopes nest; a null
// connection is allowed and changes nothing.
class TReadOnlyScope {
 public:
  explicit TReadOnlyScope(TDBConnection* connection);
  ~TReadOnlyScope();
  TReadOnlyScope(const TReadOnlyScope&) = delete;
  TReadOnlyScope& operator=(const TReadOnlyScope&) = delete;

 private:
  TDBConnection* FConnection;
};
