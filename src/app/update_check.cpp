#include "app/update_check.h"

#include <QSettings>

#include "app/app_settings.h"

namespace {

const QString kNotNotifyUpdate = QStringLiteral("NotNotifyUpdate");
const QString kCheckUpdateDate = QStringLiteral("CheckUpdateDate");
const QString kDayFormat = QStringLiteral("yyyyMMdd");

// The maker's version service is not asked on this platform; a failed or absent
// request counts as an answer equal to the program's own version.
bool NewerVersionAvailable() {
  return false;
}

}  // namespace

bool TUpdateCheck::Run(const QDate& today) {
  QSettings settings(TAppSettings::kOrganization, TAppSettings::kApplication);
  const bool notifyMissing = !settings.contains(kNotNotifyUpdate);
  if (notifyMissing) settings.setValue(kNotNotifyUpdate, QStringLiteral("False"));
  if (TAppSettings::ReadBoolText(settings.value(kNotNotifyUpdate).toString())) return false;

  QDate lastCheck = QDate::fromString(settings.value(kCheckUpdateDate).toString(), kDayFormat);
  if (!settings.contains(kCheckUpdateDate)) {
    settings.setValue(kCheckUpdateDate, today.toString(kDayFormat));
    lastCheck = today;
  }
  const bool due = notifyMissing || !lastCheck.isValid() || lastCheck.daysTo(today) > 1;
  if (!due) return false;
  const bool newer = NewerVersionAvailable();
  settings.setValue(kCheckUpdateDate, today.toString(kDayFormat));
  return newer;
}
