#pragma once
// TFileDateFormatMatcher: the date-format matcher of workbook destinations.
// Every destination column may carry a date format; the formats offered are
// the known formats of the date-format parser of the destination's table
// structure ("Auto Detect", then the detector's list), and a column's format is
// guessed from sample rows with that parser (GuessDateFormat: nothing for
// undetectable values, the spreadsheet serial forms and "yyyymm").
//
// The parser is looked up on every call, because the table structure replaces
// it when its database kind changes. The table structure must outlive the
// matcher's calls; the destination options own both.
#include "engine/models/date_format_matcher.h"

class TTableStruct;

class TFileDateFormatMatcher : public TDateFormatMatcher {
 public:
  explicit TFileDateFormatMatcher(const TTableStruct& destTableStruct)
      : FDestTableStruct(destTableStruct) {}

  bool AcceptsDateFormat(const QString& columnName) const override;
  QString GuessDateFormat(const QList<QStringList>& sampleRows, int column) const override;
  QStringList KnownFormats() const override;

 private:
  const TTableStruct& FDestTableStruct;
};
