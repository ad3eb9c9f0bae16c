#pragma once
// Time texts of the conversion status and the progress display.
#include <QString>
#include <QtGlobal>

// "hh:mm:ss": whole hours, whole minutes of the rest, and the remaining seconds
// rounded to the nearest second (halves to the even second, so 59.5 s shows 60).
QString FormatElapsed(qint64 milliseconds);
// elapsed / (done / total) - elapsed when done and total are both non-zero, else 0.
qint64 EstimateRemaining(qint64 done, qint64 total, qint64 elapsed);
// Milliseconds of a monotonic clock.
qint64 TickCount();
