/*
 * Maps a provider name to its registered class and creates it. Only spaces are removed, so "SQL
 * Server" yields "SQLServerUniProvider.TSQLServerUniProvider".
 */
#include "db/db_provider_factory.h"

#include "base/rtti_util.h"
#include "db/db_provider.h"

QString ProviderWord(const QString& providerName) {
  QString word = providerName;
  word.remove(QLatin1Char(' '));
  return word;
}

QString ProviderClassName(const QString& providerName) {
  const QString word = ProviderWord(providerName);
  return word + QStringLiteral("UniProvider.T") + word + QStringLiteral("UniProvider");
}

std::unique_ptr<TDBProvider> NewDBProvider(const QString& providerName) {
  return TRttiUtil::CreateObjectByName<TDBProvider>(ProviderClassName(providerName));
}
