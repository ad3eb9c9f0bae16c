/*
 * Declares the one saved field, the table name, with the older key as its fallback.
 */
#include "db/source_table_options.h"

#include "base/ini_file.h"

const TIniFields& TSourceTableOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TSourceTableOptions>().Text(
      QStringLiteral("SourceTable"), &TSourceTableOptions::FTable, QString(),
      {QStringLiteral("Table")});
  return fields;
}
