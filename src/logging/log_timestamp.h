#pragma once
#include <QDateTime>
#include <QString>

// Local time as "yyyy-mm-dd hh:mm:ss:zzz" (a colon before the milliseconds).
QString LogTimestamp(const QDateTime& when = QDateTime::currentDateTime());
