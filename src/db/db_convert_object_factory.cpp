/*
 * Builds the row reader for the factory's connection and gives it the configured fetch size. The
 * "DB2" kind is created by name from the registry; every other kind gets a TUniDBReader bound to
 * the connection. Date format parsers are handed on to the free NewDateFormatParser.
 */
#include "db/db_convert_object_factory.h"

#include "base/exception.h"
#include "base/rtti_util.h"
#include "db/db_connection.h"
#include "db/db_read_settings.h"
#include "db/uni_db_reader.h"
#include "engine/io/date_format_parser.h"
#include "engine/io/db_kind_names.h"

std::unique_ptr<TDBReader> TDBConvertObjectFactory::NewReader() const {
  if (!FConnection) throw Exception(QStringLiteral("TDBConvertObjectFactory has no connection"));
  // The provider name is normalized to a kind before the "DB2" comparison.
  const QString kind = NormalizeDBKind(FConnection->GetProviderName());
  std::unique_ptr<TDBReader> reader;
  if (kind == QLatin1String("DB2")) {
    reader = TRttiUtil::CreateObjectByName<TDBReader>(
        QualifiedClassName(kind, QStringLiteral("Reader")));
  } else {
    auto uni = std::make_unique<TUniDBReader>();
    uni->SetConnection(FConnection);
    reader = std::move(uni);
  }
  // Both branches get the same fetch row count from the read settings.
  reader->SetFetchRows(TDBReadSettings::FetchRows());
  return reader;
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::NewDateFormatParser(
    const QString& kind) {
  return ::NewDateFormatParser(kind);
}
