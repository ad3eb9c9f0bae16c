#pragma once
// TDateFormatParser: the date formats a destination column can be given, and
// the detection of a column's format from sample rows. Known formats are
// "Auto Detect" and then the detector's formats in order, each passed through
// ConvertFormatName (a kind's parser writes them in its own notation); equal
// converted names appear once, at the place of the first.
//
// A kind's parser is created by name: "U" + kind + "DateFormatParser.T" + kind +
// "DateFormatParser" (TMsSqlDateFormatParser for SQL Server).
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/object.h"

class TDateFormatParser : public TObject {
 public:
  virtual QString ConvertFormatName(const QString& name) const { return name; }
  QStringList GetKnownFormats() const;
  // ConvertFormatName("yyyy-mm-dd hh24:mi:ss").
  QString GetDefaultFormat() const;
  // The format of the last non-empty value of the column (zero-based); "CANNOT
  // DETECT" when there are no rows or the first row has no such column.
  QString DetectColumnFormat(const QList<QStringList>& sampleRows, int column) const;
};

// SQL Server's notation: "hh24" written "hh", then every "f" written "n"
// ("yyyy-mm-dd hh24:mi:ss.fff" becomes "yyyy-mm-dd hh:mi:ss.nnn").
class TMsSqlDateFormatParser : public TDateFormatParser {
 public:
  QString ConvertFormatName(const QString& name) const override;
};

// The kind's parser; a plain parser for an empty kind.
std::unique_ptr<TDateFormatParser> NewDateFormatParser(const QString& kind);

// The format proposed for a destination column from sample rows: empty when
// nothing could be detected, for the spreadsheet serial forms ("Excel ...") and
// for "yyyymm"; otherwise the parser's name of the detected format.
QString GuessDateFormat(const TDateFormatParser& parser, const QList<QStringList>& sampleRows,
                        int column);
