#include "sink/file_date_format_matcher.h"

#include "engine/io/date_format_parser.h"
#include "engine/io/table_struct.h"

bool TFileDateFormatMatcher::AcceptsDateFormat(const QString&) const {
  // The sink writes dates as the source's texts, so any column may keep one.
  return true;
}

QString TFileDateFormatMatcher::GuessDateFormat(const QList<QStringList>& sampleRows,
                                                int column) const {
  return ::GuessDateFormat(FDestTableStruct.GetDateFormatParser(), sampleRows, column);
}

QStringList TFileDateFormatMatcher::KnownFormats() const {
  return FDestTableStruct.GetDateFormatParser().GetKnownFormats();
}
