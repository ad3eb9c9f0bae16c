/*
 * Lists the date formats a destination column can take, detects a column's format from sample
 * rows, and creates a kind's parser by its registry name. GuessDateFormat runs DetectColumnFormat
 * and then maps the detector's name through the parser's ConvertFormatName.
 */
#include "engine/io/date_format_parser.h"

#include "base/rtti_util.h"
#include "engine/io/date_format_detector.h"
#include "engine/io/db_kind_names.h"

QStringList TDateFormatParser::GetKnownFormats() const {
  QStringList formats = {QStringLiteral("Auto Detect")};
  for (int i = 0; i < TDateFormatDetector::Count(); ++i) {
    const QString name = ConvertFormatName(TDateFormatDetector::FormatName(i));
    // A converted name already in the list is skipped, so each name keeps the position where it
    // first appeared.
    if (!formats.contains(name)) formats.append(name);
  }
  return formats;
}

QString TDateFormatParser::GetDefaultFormat() const {
  return ConvertFormatName(QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
}

QString TDateFormatParser::DetectColumnFormat(const QList<QStringList>& sampleRows,
                                              int column) const {
  QString result = QStringLiteral("CANNOT DETECT");
  if (sampleRows.isEmpty() || column < 0 || column >= sampleRows.first().size()) return result;
  for (const QStringList& row : sampleRows) {
    const QString value = row.value(column);
    // Each non-empty value overwrites the result, so the last non-empty row decides. A row shorter
    // than the column gives an empty value through value() and is skipped.
    if (!value.isEmpty()) result = TDateFormatDetector::DetectFormat(value);
  }
  return result;
}

QString TMsSqlDateFormatParser::ConvertFormatName(const QString& name) const {
  QString converted = name;
  converted.replace(QLatin1String("hh24"), QLatin1String("hh"));
  converted.replace(QLatin1Char('f'), QLatin1Char('n'));
  return converted;
}

std::unique_ptr<TDateFormatParser> NewDateFormatParser(const QString& kind) {
  if (kind.isEmpty()) return std::make_unique<TDateFormatParser>();
  return TRttiUtil::CreateObjectByName<TDateFormatParser>(
      QualifiedClassName(kind, QStringLiteral("DateFormatParser")));
}

QString GuessDateFormat(const TDateFormatParser& parser, const QList<QStringList>& sampleRows,
                        int column) {
  const QString detected = parser.DetectColumnFormat(sampleRows, column);
  const QString upper = detected.toUpper();
  // The Excel names and "yyyymm" are tested on the detector's unconverted text. Upper-casing
  // matches "Cannot Detect" as well as "CANNOT DETECT".
  if (upper == QLatin1String("CANNOT DETECT") || upper.contains(QLatin1String("EXCEL")) ||
      detected == QLatin1String("yyyymm"))
    return QString();
  return parser.ConvertFormatName(detected);
}
