/*
 * Keeps one replaceable report handler in a function-local static, and Show passes each message to
 * it when one is set.
 */
#include "logging/exception_report.h"

#include "logging/log.h"
#include "logging/logger.h"

namespace {

TExceptionReport::THandler& Handler() {
  static TExceptionReport::THandler handler;
  return handler;
}

}  // namespace

void TExceptionReport::SetHandler(THandler handler) {
  Handler() = std::move(handler);
}

bool TExceptionReport::HasHandler() {
  return bool(Handler());
}

void TExceptionReport::Show(const QString& message) {
  if (Handler()) {
    Handler()(message);
    return;
  }
  // Without a handler, the message only reaches the debug-level appenders on "Global".
  TLog::GetLogger().Debug(QStringLiteral("No exception report dialog: ") + message);
}
