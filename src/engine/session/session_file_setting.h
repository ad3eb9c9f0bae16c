#pragma once
// How the sessions of one convert type are kept: the recent-files list name, the
// file dialog filter, the default extension without the dot and the INI section
// of the session's keys ("Convert" when empty).
#include <QString>

struct TSessionFileSetting {
  QString ListName;
  QString Filter;
  QString DefaultExt;
  QString Section;
};
