/*
 * Opens a named QODBC connection whose string is the server's ODBC string followed by braced UID
 * and PWD, where a null password means the server's own; Close drops the connection by name.
 */
#include "tds_client_support.h"

namespace tdsclient {

QSqlDatabase Open(const testsupport::TdsTestServer& server, const QString& name,
                  const QString& password) {
  QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name);
  db.setDatabaseName(QString("%1UID={%2};PWD={%3};")
                         .arg(server.OdbcConnectionString() + ";", server.user(),
                              password.isNull() ? server.password() : password));
  db.open();
  return db;
}

void Close(const QString& name) {
  QSqlDatabase::database(name, false).close();
  QSqlDatabase::removeDatabase(name);
}

}  // namespace tdsclient
