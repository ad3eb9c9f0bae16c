/*
 * Manages one named Qt SQL connection per TDBConnection. Its settings are copied to the driver
 * only when Connect runs. The provider is borrowed through SetProvider, or created from the
 * provider name on first use and then owned. Connect rebuilds the named driver connection each
 * time and removes it again when opening fails. Read-only use is counted, so only the first
 * EnterReadOnly and the last LeaveReadOnly reach the provider.
 */
#include "db/db_connection.h"

#include <QSqlError>
#include <atomic>

#include "base/exception.h"
#include "db/db_error.h"
#include "db/db_provider.h"
#include "db/db_provider_factory.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// The atomic counter gives each connection a name such as "tarvelo-db-1" or "tarvelo-db-2", even
// when connections are made on several threads, so their Qt connections never collide.
QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("tarvelo-db-%1").arg(++counter);
}

}  // namespace

TDBConnection::TDBConnection() : FConnectionName(NextConnectionName()) {}

TDBConnection::~TDBConnection() {
  if (FReadOnlyUses > 0) {
    // Forces the count to 1 so that one LeaveReadOnly restores the provider's mode even when
    // scopes were never left.
    FReadOnlyUses = 1;
    LeaveReadOnly();
  }
  Disconnect();
  // Removes the named connection from Qt's registry after closing it, so no registration outlives
  // this object.
  if (QSqlDatabase::contains(FConnectionName)) QSqlDatabase::removeDatabase(FConnectionName);
}

TDBProvider& TDBConnection::GetProvider() {
  if (!FProvider) {
    // A provider created here is owned by FOwnProvider. A provider passed to SetProvider is not
    // owned.
    FOwnProvider = NewDBProvider(FProviderName);
    FProvider = FOwnProvider.get();
  }
  return *FProvider;
}

std::unique_ptr<TDBConnection> TDBConnection::NewSibling() {
  auto sibling = std::make_unique<TDBConnection>();
  sibling->FProviderName = FProviderName;
  // The sibling points at this connection's provider, which it does not own, so whoever owns that
  // provider must outlive the sibling.
  sibling->FProvider = &GetProvider();
  sibling->FServer = FServer;
  sibling->FPort = FPort;
  sibling->FDatabase = FDatabase;
  sibling->FUsername = FUsername;
  sibling->FPassword = FPassword;
  sibling->FSpecificOptions = FSpecificOptions;
  return sibling;
}

void TDBConnection::Connect() {
  TDBProvider& provider = GetProvider();
  Disconnect();
  // A fresh driver connection every time, so that settings changed since the
  // last Connect (another server, another provider) all take effect.
  if (QSqlDatabase::contains(FConnectionName)) QSqlDatabase::removeDatabase(FConnectionName);
  QSqlDatabase database = QSqlDatabase::addDatabase(provider.GetDriverName(), FConnectionName);
  // isValid is false when Qt has no driver for that name.
  if (!database.isValid())
    throw EDBError(QStringLiteral("Driver not loaded: ") + provider.GetDriverName());
  // Settings go to the driver before open.
  provider.PrepareDatabase(database, *this);
  QString text;
  if (!database.open()) {
    text = provider.ErrorText(database.lastError());
  } else {
    try {
      // If CheckOpened or AfterOpen throws, the database is closed and goes through the same
      // cleanup as a failed open, and all failures raise one EDBError.
      provider.CheckOpened(database);
      provider.AfterOpen(database, *this);
      return;
    } catch (const std::exception& error) {
      text = ExceptionMessage(error);
      database.close();
    }
  }
  // Drops the local handle before removeDatabase, which Qt expects, so that IsConnected is false
  // after a failed Connect.
  database = QSqlDatabase();
  QSqlDatabase::removeDatabase(FConnectionName);
  throw EDBError(text);
}

void TDBConnection::Disconnect() {
  // Only closes the connection and leaves it registered under its name; the next Connect removes
  // and re-adds it.
  if (!QSqlDatabase::contains(FConnectionName)) return;
  QSqlDatabase database = QSqlDatabase::database(FConnectionName, false);
  if (database.isOpen()) database.close();
}

bool TDBConnection::IsConnected() const {
  if (!QSqlDatabase::contains(FConnectionName)) return false;
  return QSqlDatabase::database(FConnectionName, false).isOpen();
}

QSqlDatabase TDBConnection::GetSqlDatabase() const {
  // false means Qt does not try to open the connection here.
  return QSqlDatabase::database(FConnectionName, false);
}

void TDBConnection::EnterReadOnly() {
  // Nested entries only raise the count. If BeginReadOnly throws, the count stays 0 and the next
  // Enter tries again.
  if (FReadOnlyUses > 0) {
    ++FReadOnlyUses;
    return;
  }
  const std::lock_guard lock(FDriverMutex);
  FReadOnlyState = std::make_unique<TReadOnlyState>(GetProvider().BeginReadOnly(GetSqlDatabase()));
  FReadOnlyUses = 1;
}

void TDBConnection::LeaveReadOnly() {
  // A Leave with no matching Enter does nothing. Only the call that brings the count to 0 goes on.
  if (FReadOnlyUses <= 0 || --FReadOnlyUses > 0) return;
  // The state is moved out so it is released even when nothing is restored, for example when the
  // provider reports no change or the connection has closed.
  const std::unique_ptr<TReadOnlyState> state = std::move(FReadOnlyState);
  if (!state || !state->Changed || !IsConnected()) return;
  try {
    const std::lock_guard lock(FDriverMutex);
    GetProvider().EndReadOnly(GetSqlDatabase(), *state);
  } catch (const std::exception& error) {
    TLog::GetLogger().Error(QStringLiteral("Can not end the read-only use of the connection: ") +
                            ExceptionMessage(error));
  }
}

TReadOnlyScope::TReadOnlyScope(TDBConnection* connection) : FConnection(connection) {
  if (FConnection) FConnection->EnterReadOnly();
}

TReadOnlyScope::~TReadOnlyScope() {
  if (FConnection) FConnection->LeaveReadOnly();
}
