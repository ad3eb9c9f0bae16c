#pragma once
#include <QString>

enum class TLogLevel : unsigned char { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4 };

// The tag that prefixes every message of a level; a value outside 1..4 is tagged as debug.
QString LogLevelTag(int level);
