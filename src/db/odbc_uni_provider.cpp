/*
 * Builds and adjusts ODBC connection strings and answers the provider's questions for Qt's QODBC
 * driver. PrepareDatabase checks the data source name, joins the user's string (or "DSN=" and the
 * name) with UID and PWD, and reorders a DSN string the way QODBC wants it. AfterOpen then asks
 * the open driver for its identifier quote and whether it reads columns in any order. It keeps
 * both in process-wide state, which OdbcIdentifierQuote and NewExactValueReader read later, so
 * that state reflects only the connection opened last. BeginReadOnly and EndReadOnly switch the
 * ODBC access mode around an export.
 */
#include "db/odbc_uni_provider.h"

#include <QMutex>
#include <QSqlField>
#include <QSqlRecord>
#include <atomic>

#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/odbc_catalog.h"
#include "db/odbc_exact_value_reader.h"
#include "db/script_splitter.h"
#include "db/sql_server_uni_provider.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// Guards gIdentifierQuote, which AfterOpen writes and OdbcIdentifierQuote reads.
QMutex gQuoteMutex;
QString gIdentifierQuote = QStringLiteral("\"");
// Whether the driver logged on last reads columns in any order.
std::atomic<bool> gAnyOrder{false};

// The value as it stands when it holds nothing a connection string reads
// specially (some drivers keep the braces of a braced user name), else in
// braces with "}" doubled.
QString Braced(const QString& value) {
  static const QString kSpecial = QStringLiteral(";{}=");
  // Empty text and text with blanks at either end count as special too.
  bool plain = !value.isEmpty() && value == value.trimmed();
  for (const QChar c : value) plain = plain && !kSpecial.contains(c);
  if (plain) return value;
  // For example, "a;b" gives "{a;b}", "x}y" gives "{x}}y}", and " sa" gives "{ sa}".
  QString text = value;
  text.replace(QLatin1Char('}'), QStringLiteral("}}"));
  return QLatin1Char('{') + text + QLatin1Char('}');
}

// The attributes of a connection string: "key=value" pieces cut at ";"
// outside braces.
QStringList Attributes(const QString& text) {
  QStringList pieces;
  QString piece;
  bool braced = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (braced) {
      piece += c;
      // Inside braces, a "}" ends them unless it is doubled; "PWD={x;}}y};UID=u" splits into
      // "PWD={x;}}y}" and "UID=u".
      if (c == QLatin1Char('}')) {
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}'))
          piece += text.at(++i);
        else
          braced = false;
      }
    } else if (c == QLatin1Char(';')) {
      pieces.append(piece);
      piece.clear();
    } else {
      if (c == QLatin1Char('{')) braced = true;
      piece += c;
    }
  }
  // The last piece is always added, so a trailing ";" leaves an empty piece.
  pieces.append(piece);
  return pieces;
}

// Trims, then drops one pair of outer braces and turns each "}}" into "}", so "{x;}}y}" gives
// "x;}y".
QString Unbraced(const QString& value) {
  const QString text = value.trimmed();
  if (text.size() >= 2 && text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')))
    return text.mid(1, text.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
  return text;
}

}  // namespace

QString OdbcIdentifierQuote() {
  const QMutexLocker lock(&gQuoteMutex);
  return gIdentifierQuote;
}

QString OdbcConnectionString(const QString& connectString, const QString& dataSource,
                             const QString& username, const QString& password) {
  // Trailing ";" are dropped so that the appended ";UID=" makes no empty attribute. An empty
  // string, source "Sales", user "sa" and password "p;w" give "DSN=Sales;UID=sa;PWD={p;w}".
  QString text = connectString.trimmed();
  while (text.endsWith(QLatin1Char(';'))) text.chop(1);
  // Data source names hold none of "[]{}(),;?*=!@\" (the driver manager
  // reads a braced name with its braces).
  if (text.isEmpty()) text = QStringLiteral("DSN=") + dataSource.trimmed();
  if (!username.isEmpty()) text += QStringLiteral(";UID=") + Braced(username);
  if (!password.isEmpty()) text += QStringLiteral(";PWD=") + Braced(password);
  return text;
}

QString WithoutOdbcPassword(const QString& connectString, QString& password) {
  QStringList kept;
  for (const QString& attribute : Attributes(connectString)) {
    // The key is the text before the first "="; a piece without one is its own key.
    const QString key = attribute.section(QLatin1Char('='), 0, 0).trimmed();
    if (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0) {
      // With several password attributes, the last one's value stays in password.
      password = Unbraced(attribute.mid(attribute.indexOf(QLatin1Char('=')) + 1));
      continue;
    }
    // Empty pieces, such as one after a trailing ";", are dropped.
    if (!attribute.trimmed().isEmpty()) kept.append(attribute);
  }
  return kept.join(QLatin1Char(';'));
}

QString QodbcDatabaseName(const QString& connectionString) {
  // These checks look anywhere in the text, values included; such strings go to QODBC unchanged.
  if (connectionString.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
      connectionString.contains(QLatin1String("SERVER="), Qt::CaseInsensitive) ||
      connectionString.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
    return connectionString;
  QStringList attributes = Attributes(connectionString);
  for (qsizetype i = 0; i < attributes.size(); ++i) {
    const QString attribute = attributes.at(i);
    if (attribute.section(QLatin1Char('='), 0, 0)
            .trimmed()
            .compare(QLatin1String("DSN"), Qt::CaseInsensitive) != 0)
      continue;
    // Only the first DSN attribute is moved, so "UID=u;DSN=Sales" becomes "Sales;UID=u".
    attributes.removeAt(i);
    attributes.prepend(attribute.mid(attribute.indexOf(QLatin1Char('=')) + 1));
    return attributes.join(QLatin1Char(';'));
  }
  return connectionString;
}

void TOdbcUniProvider::PrepareDatabase(QSqlDatabase& database,
                                       const TDBConnection& connection) const {
  const QString connectString = connection.GetSpecificOption(QStringLiteral("ConnectString"));
  // The name is checked only when there is no connect string, since only then does
  // OdbcConnectionString use it.
  if (connectString.trimmed().isEmpty()) {
    const QString name = connection.GetDatabase().trimmed();
    if (name.isEmpty()) throw EDBError(QStringLiteral("Please choose Data Source."));
    static const QString kInvalid = QStringLiteral("[]{}(),;?*=!@\\");
    for (const QChar c : name)
      if (kInvalid.contains(c)) throw EDBError(QStringLiteral("Invalid data source name: ") + name);
  }
  database.setDatabaseName(
      QodbcDatabaseName(OdbcConnectionString(connectString, connection.GetDatabase(),
                                             connection.GetUsername(), connection.GetPassword())));
  // The 15-second login timeout goes through QODBC's connect options.
  database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
}

void TOdbcUniProvider::AfterOpen(QSqlDatabase& database, const TDBConnection&) const {
  QString quote = QStringLiteral("\"");
  try {
    quote = OdbcInfoText(database, QStringLiteral("IdentifierQuote"));
  } catch (const EDBError&) {
    // A driver that can not tell gets the standard's double quote.
  }
  // A blank: the driver quotes no names.
  if (quote.trimmed().isEmpty()) quote.clear();
  try {
    // Any EDBError here turns the exact value reader off for results read afterwards.
    gAnyOrder = OdbcReadsColumnsInAnyOrder(database);
  } catch (const EDBError&) {
    gAnyOrder = false;
  }
  // Only the quote is written under the lock; gAnyOrder is atomic by itself.
  const QMutexLocker lock(&gQuoteMutex);
  gIdentifierQuote = quote;
}

QStringList TOdbcUniProvider::SplitScript(const QString& script) const {
  // ODBC scripts are cut by the same rules as PostgreSQL scripts.
  return SplitPostgresScript(script);
}

TFieldType TOdbcUniProvider::GetFieldType(const QSqlQuery& query, int column) const {
  const QSqlField field = query.record().field(column);
  // ODBC types the mapping can not place are treated as wide strings.
  const TFieldType type = OdbcSqlTypeToFieldType(field.typeID(), field.precision(), field.length());
  return type == ftUnknown ? ftWideString : type;
}

std::unique_ptr<TExactValueReader> TOdbcUniProvider::NewExactValueReader(
    const QSqlQuery& query) const {
  // The reader takes its columns before QODBC reads the row in order; a driver
  // that reads columns only in order gives QODBC's values instead.
  if (!gAnyOrder) return nullptr;
  // gAnyOrder comes from the most recent AfterOpen of any connection, not necessarily from the one
  // this query runs on.
  return TOdbcExactValueReader::ForResult(query);
}

TReadOnlyState TOdbcUniProvider::BeginReadOnly(const QSqlDatabase& database) const {
  TReadOnlyState state;
  QString problem;
  try {
    // Previous records the mode as "1" or "0". A connection that is already read-only returns here
    // with Changed false.
    const bool was = OdbcAccessModeIsReadOnly(database);
    state.Previous = was ? QStringLiteral("1") : QStringLiteral("0");
    if (was) return state;
    SetOdbcAccessModeReadOnly(database, true);
    // Changed is set as soon as the set call returns, even if the read-back below finds that the
    // mode was not kept.
    state.Changed = true;
    // Drivers that do not keep the mode take it without an error all the same.
    if (!OdbcAccessModeIsReadOnly(database)) problem = QStringLiteral("the mode is not kept");
  } catch (const EDBError& error) {
    // An error from the first read leaves Previous empty; an error from the set call leaves
    // Changed false.
    problem = error.Message();
  }
  // The problem is only logged; the caller gets the state and no error.
  if (!problem.isEmpty())
    TLog::GetLogger(QStringLiteral("cmdline"))
        .Info(QStringLiteral(
                  "The ODBC driver offers no read-only access mode (%1); the export's query "
                  "runs as it is given")
                  .arg(problem));
  return state;
}

void TOdbcUniProvider::EndReadOnly(const QSqlDatabase& database,
                                   const TReadOnlyState& state) const {
  // Only a Previous of "1" restores read-only; any other value, the empty one included, sets
  // read-write. Errors from the call are not caught here.
  SetOdbcAccessModeReadOnly(database, state.Previous == QLatin1String("1"));
}

TBoundSql TOdbcUniProvider::GetMetaDataSql(const QString&, const TMetaDataRestrictions&) const {
  throw EDBError(QStringLiteral("ODBC metadata is read through the driver's catalog functions"));
}
