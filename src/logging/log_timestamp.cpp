/*
 * Formats a date-time for log lines, with a colon before the milliseconds.
 */
#include "logging/log_timestamp.h"

QString LogTimestamp(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
}
