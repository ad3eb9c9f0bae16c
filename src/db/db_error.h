#pragma once
// EDBError: a failure reported by the database driver (a refused login, an
// unreachable server, a failing statement). The message is the driver's own
// text, so callers that show or wrap it keep what the server said.
#include "base/exception.h"

class EDBError : public Exception {
 public:
  explicit EDBError(QString message) : Exception(std::move(message)) {}
};
