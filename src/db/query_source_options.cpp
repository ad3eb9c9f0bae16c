/*
 * Configures a source that reads the rows of one query text through a database reader.
 * CreateDataReader takes the reader from the convert factory, Reader() requires it to be a
 * TUniDBReader, and ConfigDataReader passes it the cleaned statement. DescribeForConvert opens the
 * query ahead to collect column names, and FillTableStruct then reuses that opened result instead
 * of running the text again.
 */
#include "db/query_source_options.h"

#include "base/exception.h"
#include "db/db_convert_global_store.h"
#include "db/db_convert_object_factory.h"
#include "db/db_global_store.h"
#include "db/db_table_struct.h"
#include "db/script_splitter.h"
#include "db/uni_db_reader.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

// Trimming comes first, so a ';' followed by blanks or line breaks is still removed; only one is
// chopped, so "select 1;;" gives "select 1;".
QString QueryStatement(const QString& text) {
  QString statement = text.trimmed();
  if (statement.endsWith(QLatin1Char(';'))) statement.chop(1);
  return statement;
}

const TIniFields& TQuerySourceOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TQuerySourceOptions>(TSourceOptions::Fields())
                                       .Part(&TQuerySourceOptions::FQueryOptions);
  return fields;
}

TQuerySourceOptions::TQuerySourceOptions()
    : TQuerySourceOptions(TDBGlobalStore::SourceDBObjectFactory,
                          TDBConvertGlobalStore::SourceConvertObjectFactory) {}

TQuerySourceOptions::TQuerySourceOptions(TDBObjectFactory* factory,
                                         TDBConvertObjectFactory* convertFactory)
    : FDBObjectFactory(factory),
      FConvertObjectFactory(convertFactory),
      FQueryOptions(std::make_unique<TSourceQueryOptions>()) {
  FItemName = QStringLiteral("Data");
}

TQuerySourceOptions::~TQuerySourceOptions() = default;

QString TQuerySourceOptions::GetDescription() const {
  // The cast lets this const method call TableStruct(); the field type names follow the base
  // description, one per line.
  const TTableStruct* tableStruct = const_cast<TQuerySourceOptions*>(this)->TableStruct();
  return TSourceOptions::GetDescription() + kCrLf + QStringLiteral("Source Field Type:") + kCrLf +
         tableStruct->GetFieldTypeNames().join(kCrLf);
}

std::unique_ptr<TTableStruct> TQuerySourceOptions::CreateTableStruct() {
  auto tableStruct = std::make_unique<TDBTableStruct>();
  tableStruct->SetFactory(FDBObjectFactory);
  return tableStruct;
}

std::unique_ptr<TDataReader> TQuerySourceOptions::CreateDataReader() {
  // A null convert factory, possible through the two-argument constructor, is turned into an
  // exception here.
  if (!FConvertObjectFactory) throw Exception(QStringLiteral("No source convert object factory"));
  return FConvertObjectFactory->NewReader();
}

TUniDBReader& TQuerySourceOptions::Reader() {
  // Any reader that is not a TUniDBReader is rejected, so every caller below can use the
  // query-specific members.
  auto* reader = dynamic_cast<TUniDBReader*>(DataReader());
  if (!reader) throw Exception(QStringLiteral("The query source needs a database reader"));
  return *reader;
}

void TQuerySourceOptions::ConfigDataReader() {
  TUniDBReader& reader = Reader();
  reader.FSourceKind = QStringLiteral("Query");
  reader.FSql = QueryStatement(FQueryOptions->FSql);
}

void TQuerySourceOptions::BeforePrepareConvert() {
  // Only blanks and comments: nothing a database would run.
  if (IsBlankSql(QueryStatement(FQueryOptions->FSql)))
    throw Exception(QStringLiteral("Please input query."));
}

void TQuerySourceOptions::DescribeForConvert() {
  FColumnNames.clear();
  FSampleRows.clear();
  ConfigDataReader();
  TUniDBReader& reader = Reader();
  reader.OpenAhead();
  for (int column = 0; column < reader.GetColumnCount(); ++column)
    FColumnNames.append(reader.GetColumnName(column));
}

void TQuerySourceOptions::FillTableStruct() {
  auto* tableStruct = static_cast<TDBTableStruct*>(TableStruct());
  TUniDBReader& reader = Reader();
  if (reader.IsOpenedAhead()) {
    tableStruct->FillFromResult(reader.GetQuery());
    return;
  }
  ConfigDataReader();
  // The text is run for its structure only when the reader judges it read-only and reports no
  // statement-count problem; otherwise an empty query fills the structure.
  if (reader.IsReadOnlySql() && reader.StatementCountProblem().isEmpty())
    tableStruct->FillFromSql(FQueryOptions->FSql);
  else
    tableStruct->FillFromResult(TDBQuery());  // learnt when the conversion runs it
}

QString TQuerySourceOptions::GetSourceDescription() const {
  const QString& sql = FQueryOptions->FSql;
  // Example: a 90-character text gives its first 80 characters plus " ...", 84 in all, so the
  // shortened form is always shorter than the text it replaces.
  if (sql.size() < 85) return sql;
  return sql.left(80) + QStringLiteral(" ...");
}
