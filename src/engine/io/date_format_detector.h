#pragma once
// TDateFormatDetector: names the date format of a text value from a fixed list
// of 88 formats ("yyyy-mm-dd hh24:mi:ss", "dd.mm.yyyy", "Excel Date", ...),
// each recognised by an anchored regular expression and tried in list order.
// The value is trimmed, upper-cased and freed of one pair of enclosing double
// and then single quotes first. Nothing matching gives "Cannot Detect".
#include <QString>

class TDateFormatDetector {
 public:
  static QString DetectFormat(const QString& value);
  // The formats in list order.
  static int Count();
  static QString FormatName(int index);
};
