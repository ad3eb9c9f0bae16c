#pragma once
// Opens QODBC connections to the TDS test server for the client-stack tests.
#include <QSqlDatabase>
#include <QString>

#include "tds_test_server.h"

namespace tdsclient {

// A QODBC connection (FreeTDS driver) named `name`. The credentials go into the
// connection string, which ends with ";": Qt hands the driver the string's
// length including its terminating NUL and FreeTDS keeps that NUL in the last
// attribute, which must therefore not be the password.
QSqlDatabase Open(const testsupport::TdsTestServer& server, const QString& name,
                  const QString& password = QString());

// Removes the connection opened under `name` (all QSqlDatabase copies must be gone).
void Close(const QString& name);

}  // namespace tdsclient
