#pragma once
// The new-version check of the periphery (StartUpdateCheck) with the
// platform rule that the periphery makes no network request: the settings keep
// their design ("NotNotifyUpdate", "CheckUpdateDate" under the program's
// settings), but the answer always equals the program's own version, so no newer
// version is ever reported and the notice dialog never needs to open.
#include <QDate>

class TUpdateCheck {
 public:
  // Runs the check for the given day. Returns true when a newer version was found
  // (never on this platform).
  static bool Run(const QDate& today = QDate::currentDate());
};
