/*
 * Maps a numeric level to its tag, which ends in a tab.
 */
#include "logging/log_level.h"

QString LogLevelTag(int level) {
  switch (level) {
    case 1:
      return QStringLiteral("[info]\t");
    case 2:
      return QStringLiteral("[warn]\t");
    case 3:
      return QStringLiteral("[error]\t");
    case 4:
      return QStringLiteral("[fatal]\t");
    // Level 0 and any value outside 1..4, negatives included, get the debug tag.
    default:
      return QStringLiteral("[debug]\t");
  }
}
