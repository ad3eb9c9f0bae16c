#include "db/db_connection.h"

#include <QSqlError>
#include <atomic>

#include "db/db_error.h"
#include "db/db_provider.h"
#include "db/db_provider_factory.h"

namespace {

QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("tarvelo-db-%1").arg(++counter);
}

}  // namespace

TDBConnection::TDBConnection() : FConnectionName(NextConnectionName()) {}

TDBConnection::~TDBConnection() {
  Disconnect();
  if (QSqlDatabase::contains(FConnectionName)) QSqlDatabase::removeDatabase(FConnectionName);
}

TDBProvider& TDBConnection::GetProvider() {
  if (!FProvider) {
    FOwnProvider = NewDBProvider(FProviderName);
    FProvider = FOwnProvider.get();
  }
  return *FProvider;
}

std::unique_ptr<TDBConnection> TDBConnection::NewSibling() {
  auto sibling = std::make_unique<TDBConnection>();
  sibling->FProviderName = FProviderName;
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
  if (!database.isValid())
    throw EDBError(QStringLiteral("Driver not loaded: ") + provider.GetDriverName());
  provider.PrepareDatabase(database, *this);
  if (!database.open()) {
    const QString text = provider.ErrorText(database.lastError());
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnectionName);
    throw EDBError(text);
  }
  try {
    provider.AfterOpen(database, *this);
  } catch (...) {
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnectionName);
    throw;
  }
}

void TDBConnection::Disconnect() {
  if (!QSqlDatabase::contains(FConnectionName)) return;
  QSqlDatabase database = QSqlDatabase::database(FConnectionName, false);
  if (database.isOpen()) database.close();
}

bool TDBConnection::IsConnected() const {
  if (!QSqlDatabase::contains(FConnectionName)) return false;
  return QSqlDatabase::database(FConnectionName, false).isOpen();
}

QSqlDatabase TDBConnection::GetSqlDatabase() const {
  return QSqlDatabase::database(FConnectionName, false);
}
