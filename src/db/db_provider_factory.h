#pragma once
// Creation of the provider object of a provider name through the by-name class
// registry: the name without blanks is the provider word ("SQL Server" gives
// "SQLServer"), and the class is word + "UniProvider" . "T" + word + "UniProvider".
// An unknown name raises "Can not find class type: " + the qualified name; a
// registered class that is no provider raises the "Cast Error: " text.
#include <QString>
#include <memory>

class TDBProvider;

QString ProviderWord(const QString& providerName);
QString ProviderClassName(const QString& providerName);
std::unique_ptr<TDBProvider> NewDBProvider(const QString& providerName);
