#pragma once
// Reads number texts the way the user's regional format writes them (decimal
// and group separators of QLocale::system(), as the row source writes numbers).
// Plain digit texts, the common case in a million-row export, are converted
// without building a locale parse; anything else goes through QLocale.
// Infinite and NaN values are not numbers a workbook cell can hold: they count
// as texts that do not convert.
#include <QLocale>
#include <QString>

class TLocaleNumberParser {
 public:
  explicit TLocaleNumberParser(const QLocale& locale = QLocale::system());

  // True with the value when the whole text is a finite number.
  bool Parse(const QString& text, double& value) const;
  // The locale's decimal point; 0 when it is not one UTF-16 unit.
  char16_t DecimalPoint() const { return FDecimalPoint; }

 private:
  bool ParsePlain(const QString& text, double& value) const;

  QLocale FLocale;
  char16_t FDecimalPoint = u'.';
};
