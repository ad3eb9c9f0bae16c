/*
 * Builds a SQL Server ODBC connection string as a run of braced attribute=value pairs, each ended
 * by ";". IsFreeTdsDriver decides once, from the driver name, which brace rule QuoteOdbcValue
 * applies to every value. AddAttribute appends each pair in a fixed order: driver, server, port,
 * database, credentials, TDS version, then the extra attributes as written.
 */
#include "db/odbc_connection_string.h"

#include "db/db_error.h"

namespace {

// Attribute SERVER with value db1 gives "SERVER={db1};".
void AddAttribute(QString& text, const QString& attribute, const QString& value, bool freeTds) {
  text +=
      attribute + QLatin1Char('=') + QuoteOdbcValue(attribute, value, freeTds) + QLatin1Char(';');
}

// A server given with an instance name ("host\SQLEXPRESS") is found through the
// server's browser service unless a port other than the default is asked for.
bool UsesInstanceLookup(const TOdbcLogin& login) {
  // "db1\SQLEXPRESS" on port 1433 leaves PORT out; the same server on port 50000 writes
  // PORT={50000}.
  return login.Server.contains(QLatin1Char('\\')) && login.Port == 1433;
}

}  // namespace

bool IsFreeTdsDriver(const QString& driver) {
  // A substring match ignoring case, so a library path such as /usr/lib/libtdsodbc.so also counts.
  return driver.contains(QLatin1String("freetds"), Qt::CaseInsensitive) ||
         driver.contains(QLatin1String("libtdsodbc"), Qt::CaseInsensitive);
}

QString QuoteOdbcValue(const QString& attribute, const QString& value, bool freeTds) {
  if (freeTds) {
    if (value.contains(QLatin1String("};")))
      throw EDBError(QStringLiteral("The ODBC driver cannot take the text \"};\" in ") + attribute);
    return QLatin1Char('{') + value + QLatin1Char('}');
  }
  QString escaped = value;
  // "a}b" becomes "{a}}b}". With FreeTDS it stays "{a}b}", and "x};y" is refused.
  escaped.replace(QLatin1String("}"), QLatin1String("}}"));
  return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString BuildOdbcConnectionString(const TOdbcSettings& settings, const TOdbcLogin& login) {
  const bool freeTds = IsFreeTdsDriver(settings.Driver);
  QString text;
  AddAttribute(text, QStringLiteral("DRIVER"), settings.Driver, freeTds);
  AddAttribute(text, QStringLiteral("SERVER"), login.Server, freeTds);
  if (!UsesInstanceLookup(login))
    AddAttribute(text, QStringLiteral("PORT"), QString::number(login.Port), freeTds);
  if (!login.Database.isEmpty())
    AddAttribute(text, QStringLiteral("DATABASE"), login.Database, freeTds);
  // Integrated login replaces UID and PWD entirely, so neither is written.
  if (login.WindowsAuthentication) {
    AddAttribute(text, QStringLiteral("Trusted_Connection"), QStringLiteral("Yes"), freeTds);
  } else {
    AddAttribute(text, QStringLiteral("UID"), login.Username, freeTds);
    AddAttribute(text, QStringLiteral("PWD"), login.Password, freeTds);
  }
  if (!settings.TdsVersion.isEmpty())
    AddAttribute(text, QStringLiteral("TDS_Version"), settings.TdsVersion, freeTds);
  const QString extra = settings.ExtraAttributes.trimmed();
  if (!extra.isEmpty()) {
    // Appended without quoting, so the text must already be in attribute=value form; only a
    // missing final ";" is added.
    text += extra;
    if (!extra.endsWith(QLatin1Char(';'))) text += QLatin1Char(';');
  }
  return text;
}
