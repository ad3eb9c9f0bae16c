#pragma once
// TTableSourceOptions: a source that reads one table or view of a schema.
//
// Statements: the sample reads "select * from " + the qualified table (the
// reader cuts it to its first rows; no sample without sampling); the conversion reads "select " +
// the quoted chosen columns + " from " + the qualified table. Names are quoted by the source kind's
// dialect, so any table or column name stays one identifier.
//
// Keys: the base keys, then the schema model's ("SourceSchema", "ShowViews"),
// then the table model's ("SourceTable"); a section "Unload" without chosen
// names also reads the old "SelectedFields" / "UnloadFields" lists.
//
// The reader comes from the application's source convert object factory, the
// structure is bound to its source database object factory (both global stores
// unless given).
#include <memory>

#include "db/source_schema_options.h"
#include "db/source_table_options.h"
#include "engine/models/source_options.h"

class TDBConvertObjectFactory;
class TDBHelper;
class TDBObjectFactory;
class TDBTableStruct;
class TUniDBReader;

class TTableSourceOptions : public TSourceOptions {
 public:
  TTableSourceOptions();
  TTableSourceOptions(TDBObjectFactory* factory, TDBConvertObjectFactory* convertFactory);
  ~TTableSourceOptions() override;

  const TIniFields& Fields() const override;
  // Reads the fields; the table model takes the schema and show-views flag of the schema model;
  // then the selected names of older files.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  QString GetDescription() const override;
  std::unique_ptr<TTableStruct> CreateTableStruct() override;
  // The reader itself: its statement names only the chosen columns.
  TDataReader* GetDataReader() override;
  std::unique_ptr<TDataReader> CreateDataReader() override;
  void ConfigDataReader() override;
  void PrepareDataReader() override;
  void FillTableStruct() override;
  QStringList GetSelectedColumnNames() const override;
  // "DB: " + the connection's description + ", Table: " + [schema + "."] + table.
  QString GetSourceDescription() const override;
  QString GetSourceName() const override;
  void SetItemName(const QString& name) override;

  QString GetSchema() const { return FSchemaOptions->GetSchema(); }
  void SetSchema(const QString& schema);
  QString GetTableName() const { return FTableOptions->FTable; }
  // "select " + quoted chosen columns + " from " + the qualified table.
  QString GetSelectSql() const;
  void LoadLegacyFields(const TIniFile& ini, const QString& section);

  TSourceSchemaOptions& SchemaOptions() const { return *FSchemaOptions; }
  TSourceTableOptions& TableOptions() const { return *FTableOptions; }
  bool GetUseUnloadFields() const { return FUseUnloadFields; }

 protected:
  // Without sampling the columns come from the table's structure (its empty
  // result), which the conversion needs anyway: no row is read before it.
  void DescribeForConvert() override;

 private:
  TUniDBReader& Reader();

  bool FStructDescribed = false;  // DescribeForConvert filled the structure just now
  TDBObjectFactory* FDBObjectFactory = nullptr;
  TDBConvertObjectFactory* FConvertObjectFactory = nullptr;
  bool FUseUnloadFields = false;
  std::unique_ptr<TDBHelper> FDBHelper;
  std::unique_ptr<TSourceSchemaOptions> FSchemaOptions;
  std::unique_ptr<TSourceTableOptions> FTableOptions;
};

// The names of an old "SelectedFields"/"UnloadFields" list: split at ",", one
// pair of surrounding double quotes dropped (a lone one too).
QStringList ParseLegacyFieldList(const QString& text);
