#pragma once
// The PostgreSQL kind's own tests against a real server with the shop fixture
// (server_kinds.h; the tests every kind shares are in functional/server_kinds/).
#include "export_sessions.h"
#include "pg_test_server.h"
#include "server_kinds.h"

namespace pgtest {

using namespace testsupport;

using ServerSuite = TSuiteOf<PostgresKind>;
// The server's time zone: offsets of timestamptz values in the session.
inline const QString kTimeZone = QStringLiteral("America/Los_Angeles");

}  // namespace pgtest
