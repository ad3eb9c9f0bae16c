#include "app/app_settings.h"

#include <QSettings>

namespace {
const QString kNotShowLaunch = QStringLiteral("NotShowLaunch");
}

// The first load writes an empty value, so later loads find the key, and ReadBoolText turns the
// empty text into false.
void TAppSettings::Load() {
  QSettings settings(kOrganization, kApplication);
  if (!settings.contains(kNotShowLaunch)) {
    settings.setValue(kNotShowLaunch, QString());
    FNotShowLaunch = false;
    return;
  }
  FNotShowLaunch = ReadBoolText(settings.value(kNotShowLaunch).toString());
}

void TAppSettings::SetNotShowLaunch(bool value) {
  FNotShowLaunch = value;
  QSettings(kOrganization, kApplication).setValue(kNotShowLaunch, BoolText(value));
}

bool TAppSettings::ReadBoolText(const QString& text) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  const int number = trimmed.toInt(&ok);
  // Any integer decides by being non-zero: " -1 " trims to -1 and gives true, "2" gives true as
  // well, and "yes" gives false.
  if (ok) return number != 0;
  return trimmed.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

QString TAppSettings::BoolText(bool value) {
  return value ? QStringLiteral("-1") : QStringLiteral("0");
}
