/*
 * Formats millisecond spans as hh:mm:ss, estimates the remaining time from the share done, and
 * gives monotonic ticks from one timer started at its first use.
 */
#include "engine/convert/elapsed_time.h"

#include <QElapsedTimer>
#include <cmath>

QString FormatElapsed(qint64 milliseconds) {
  const qint64 hours = milliseconds / 3600000;
  const qint64 rest = milliseconds % 3600000;
  const qint64 minutes = rest / 60000;
  // For example, 59,500 ms gives 59.5 s, which rounds to 60, so "00:00:60" is shown.
  const double seconds = std::nearbyint(double(rest % 60000) / 1000.0);  // ties to even
  return QStringLiteral("%1:%2:%3")
      .arg(hours, 2, 10, QLatin1Char('0'))
      .arg(minutes, 2, 10, QLatin1Char('0'))
      .arg(qint64(seconds), 2, 10, QLatin1Char('0'));
}

qint64 EstimateRemaining(qint64 done, qint64 total, qint64 elapsed) {
  if (done == 0 || total == 0) return 0;
  // For example, done 25 of 100 after 10,000 ms: 10,000 / 0.25 - 10,000 = 30,000 ms left.
  return qint64(std::llround(double(elapsed) / (double(done) / double(total)) - double(elapsed)));
}

qint64 TickCount() {
  static QElapsedTimer* timer = [] {
    auto* started = new QElapsedTimer;
    started->start();
    return started;
  }();
  return timer->elapsed();
}
