#pragma once
// The MariaDB/MySQL kind's own tests against a real server with the shop
// fixture (server_kinds.h; the tests every kind shares are in
// functional/server_kinds/).
#include "export_sessions.h"
#include "my_test_server.h"
#include "server_kinds.h"

namespace mytest {

using namespace testsupport;

using ServerSuite = TSuiteOf<MariaDbKind>;

}  // namespace mytest
