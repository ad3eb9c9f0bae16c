#include "db/source_query_options.h"

#include "base/ini_file.h"

namespace {
const QString kLineBreakMark = QStringLiteral("{<br>}");
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

void TSourceQueryOptions::SaveToIni(TIniFile& ini, const QString& section) {
  QString text = FSql;
  ini.WriteString(section, QStringLiteral("Sql"), text.replace(kCrLf, kLineBreakMark));
}

void TSourceQueryOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FSql = ini.ReadString(section, QStringLiteral("Sql"), QString()).replace(kLineBreakMark, kCrLf);
}

bool TSourceQueryOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TSourceQueryOptions*>(&other);
  return that && FSql.trimmed() == that->FSql.trimmed();
}
