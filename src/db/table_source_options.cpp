/*
 * Implements a table source. The constructors bind a database object factory, which supplies the
 * dialect helper and structure, and a convert object factory, which supplies the reader. They also
 * create the schema and table models that Fields lists after the base keys. ConfigDataReader and
 * PrepareDataReader set the same reader fields, but with the chosen-column statement and a
 * select-star statement. DescribeForConvert and FillTableStruct share FStructDescribed so that a
 * structure just filled is not fetched again.
 */
#include "db/table_source_options.h"

#include <utility>

#include "base/exception.h"
#include "base/ini_file.h"
#include "db/db_convert_global_store.h"
#include "db/db_convert_object_factory.h"
#include "db/db_global_store.h"
#include "db/db_helper.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_table_struct.h"
#include "db/uni_db_reader.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

QStringList ParseLegacyFieldList(const QString& text) {
  QStringList names;
  if (text.isEmpty()) return names;
  // Example: "\"ID\",NAME,\"" gives ID, NAME and an empty name. Spaces are not trimmed, and empty
  // text gives no names rather than one empty name.
  for (QString name : text.split(QLatin1Char(','))) {
    if (name.startsWith(QLatin1Char('"'))) name.remove(0, 1);
    if (name.endsWith(QLatin1Char('"'))) name.chop(1);
    names.append(name);
  }
  return names;
}

const TIniFields& TTableSourceOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TTableSourceOptions>(TSourceOptions::Fields())
                                       .Part(&TTableSourceOptions::FSchemaOptions)
                                       .Part(&TTableSourceOptions::FTableOptions);
  return fields;
}

TTableSourceOptions::TTableSourceOptions()
    : TTableSourceOptions(TDBGlobalStore::SourceDBObjectFactory,
                          TDBConvertGlobalStore::SourceConvertObjectFactory) {}

TTableSourceOptions::TTableSourceOptions(TDBObjectFactory* factory,
                                         TDBConvertObjectFactory* convertFactory)
    : FDBObjectFactory(factory), FConvertObjectFactory(convertFactory) {
  // Without a factory FDBHelper stays null, and GetSelectSql and PrepareDataReader then have no
  // helper to quote names with.
  if (FDBObjectFactory) FDBHelper = TDBObjectFactory::NewDBHelper(FDBObjectFactory->GetDBType());
  FSchemaOptions = std::make_unique<TSourceSchemaOptions>(FDBObjectFactory);
  FTableOptions = std::make_unique<TSourceTableOptions>();
  // The table model starts with the schema model's schema; LoadFromIni and SetSchema keep the two
  // in step afterwards.
  FTableOptions->FSchema = FSchemaOptions->GetSchema();
}

TTableSourceOptions::~TTableSourceOptions() = default;

void TTableSourceOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  TDataConvertModel::LoadFromIni(ini, section);
  // Copied after the base load, because the schema model has only just read these values.
  FTableOptions->FSchema = FSchemaOptions->GetSchema();
  FTableOptions->FShowViews = FSchemaOptions->GetShowViews();
  LoadLegacyFields(ini, section);
}

QString TTableSourceOptions::GetDescription() const {
  const TTableStruct* tableStruct = const_cast<TTableSourceOptions*>(this)->TableStruct();
  return TSourceOptions::GetDescription() + kCrLf + QStringLiteral("Source Field Type:") + kCrLf +
         tableStruct->GetFieldTypeNames().join(kCrLf) + kCrLf +
         QStringLiteral("Source Field DB Type:") + kCrLf +
         tableStruct->GetDBFieldTypes().ToLines().join(kCrLf);
}

std::unique_ptr<TTableStruct> TTableSourceOptions::CreateTableStruct() {
  auto tableStruct = std::make_unique<TDBTableStruct>();
  tableStruct->SetFactory(FDBObjectFactory);
  return tableStruct;
}

TDataReader* TTableSourceOptions::GetDataReader() {
  return DataReader();
}

std::unique_ptr<TDataReader> TTableSourceOptions::CreateDataReader() {
  if (!FConvertObjectFactory) throw Exception(QStringLiteral("No source convert object factory"));
  return FConvertObjectFactory->NewReader();
}

TUniDBReader& TTableSourceOptions::Reader() {
  // Throws when the factory's reader is not a TUniDBReader, since both reader setups write that
  // type's fields.
  auto* reader = dynamic_cast<TUniDBReader*>(DataReader());
  if (!reader) throw Exception(QStringLiteral("The table source needs a database reader"));
  return *reader;
}

void TTableSourceOptions::ConfigDataReader() {
  TUniDBReader& reader = Reader();
  reader.FSourceKind = QStringLiteral("Table");
  reader.FSchema = GetSchema();
  reader.FTableName = GetTableName();
  reader.FSql = GetSelectSql();
  FItemName = GetTableName();
}

void TTableSourceOptions::PrepareDataReader() {
  TUniDBReader& reader = Reader();
  reader.FSourceKind = QStringLiteral("Table");
  reader.FSchema = GetSchema();
  reader.FTableName = GetTableName();
  // Unlike GetSelectSql, this ignores the chosen columns and reads all of them.
  reader.FSql =
      QStringLiteral("select * from ") + FDBHelper->QualifyName(GetSchema(), GetTableName());
  FItemName = GetTableName();
}

void TTableSourceOptions::DescribeForConvert() {
  // Without sampling no row is read: the column list is cleared and refilled from the table
  // structure, and FStructDescribed tells the next FillTableStruct to reuse that structure.
  if (FSampling) {
    TSourceOptions::DescribeForConvert();
    return;
  }
  FColumnNames.clear();
  FSampleRows.clear();
  FillTableStruct();
  FColumnNames = TableStruct()->GetColumnNames();
  FStructDescribed = true;
}

void TTableSourceOptions::FillTableStruct() {
  auto* tableStruct = static_cast<TDBTableStruct*>(TableStruct());
  // std::exchange clears the flag while testing it, so a structure is reused at most once after
  // DescribeForConvert; every other call fetches it again.
  if (!std::exchange(FStructDescribed, false)) {
    tableStruct->Clear();
    tableStruct->SetSchema(GetSchema());
    tableStruct->SetTableName(GetTableName());
    tableStruct->FillStruct();
  }
  // The column choice is applied only once column names are known.
  if (!FColumnNames.isEmpty()) tableStruct->SetSelectedColumns(GetSelectedColumnNames());
}

QStringList TTableSourceOptions::GetSelectedColumnNames() const {
  // An old list replaces the base class's choice entirely.
  if (FUseUnloadFields) return FSelectedNames;
  return TSourceOptions::GetSelectedColumnNames();
}

QString TTableSourceOptions::GetSourceDescription() const {
  const QString schema = GetSchema().trimmed();
  const QString connection =
      FDBObjectFactory ? FDBObjectFactory->GetLogon().GetConnectionDescription() : QString();
  // Example: schema " dbo " and table "T" give "DB: " + description + ", Table: dbo.T"; an empty
  // schema also drops the dot.
  return QStringLiteral("DB: ") + connection + QStringLiteral(", Table: ") +
         (schema.isEmpty() ? QString() : schema + QLatin1Char('.')) + GetTableName().trimmed();
}

QString TTableSourceOptions::GetSourceName() const {
  return GetTableName().trimmed();
}

void TTableSourceOptions::SetItemName(const QString& name) {
  // Sets both the table model and FItemName so that they name the same table.
  FTableOptions->FTable = name;
  FItemName = name;
}

void TTableSourceOptions::SetSchema(const QString& schema) {
  FSchemaOptions->SetSchema(schema);
  FTableOptions->FSchema = schema;
}

QString TTableSourceOptions::GetSelectSql() const {
  return QStringLiteral("select ") + FDBHelper->QuoteNameList(GetSelectedColumnNames()) +
         QStringLiteral(" from ") + FDBHelper->QualifyName(GetSchema(), GetTableName());
}

void TTableSourceOptions::LoadLegacyFields(const TIniFile& ini, const QString& section) {
  // Skipped when names were already chosen, so a newer list always wins over the old keys.
  if (section.toLower() != QLatin1String("unload") || !FSelectedNames.isEmpty()) return;
  QString text = ini.ReadString(section, QStringLiteral("SelectedFields"), QString());
  if (text.isEmpty()) {
    // FUseUnloadFields is set whenever SelectedFields is empty, even if UnloadFields turns out
    // empty too.
    text = ini.ReadString(section, QStringLiteral("UnloadFields"), QString());
    FUseUnloadFields = true;
  }
  FSelectedNames = ParseLegacyFieldList(text);
}
