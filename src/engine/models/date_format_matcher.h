#pragma once
// Decides which destination columns accept a date format and guesses a column's
// format from sample rows. Destinations that offer date formats set one on
// their options (the workbook destination's accepts every column).
#include <QList>
#include <QStringList>

class TDateFormatMatcher {
 public:
  virtual ~TDateFormatMatcher() = default;
  virtual bool AcceptsDateFormat(const QString& columnName) const = 0;
  // The format proposed for a column of the sample; empty when none fits.
  virtual QString GuessDateFormat(const QList<QStringList>& sampleRows, int column) const = 0;
  // The formats a user can choose from; empty when the destination has none.
  virtual QStringList KnownFormats() const = 0;
};
