#include "db/source_query_options.h"

#include "base/ini_file.h"

// "Sql" with its line breaks written as "{<br>}"; texts that differ only in
// leading or trailing blanks are the same.
const TIniFields& TSourceQueryOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TSourceQueryOptions>().Custom(
      QStringLiteral("Sql"),
      [](const TSourceQueryOptions& model) { return LinesToText(model.FSql); },
      [](TSourceQueryOptions& model, const TIniFile& ini, const QString& section) {
        model.FSql = TextToLines(ini.ReadString(section, QStringLiteral("Sql"), QString()));
      },
      [](const TSourceQueryOptions& model, const TSourceQueryOptions& other) {
        return model.FSql.trimmed() == other.FSql.trimmed();
      },
      [](TSourceQueryOptions& model, const TSourceQueryOptions& other) {
        model.FSql = other.FSql;
      });
  return fields;
}
