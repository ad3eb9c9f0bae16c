#pragma once
// TQuerySourceOptions: a source that reads the result of one query text (which
// may be a script: its row-returning statement gives the rows). Key "Sql".
// The reader gets the text trimmed and without one trailing ";". Its item name
// is "Data".
#include <memory>

#include "db/source_query_options.h"
#include "engine/models/source_options.h"

class TDBConvertObjectFactory;
class TDBObjectFactory;
class TUniDBReader;

class TQuerySourceOptions : public TSourceOptions {
 public:
  TQuerySourceOptions();
  TQuerySourceOptions(TDBObjectFactory* factory, TDBConvertObjectFactory* convertFactory);
  ~TQuerySourceOptions() override;

  void SaveToIni(TIniFile& ini, const QString& section) override;
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  bool SameAs(const TDataConvertModel& other) const override;
  QString GetDescription() const override;
  std::unique_ptr<TTableStruct> CreateTableStruct() override;
  std::unique_ptr<TDataReader> CreateDataReader() override;
  void ConfigDataReader() override;
  // The structure of the query's result (the query runs on the server).
  void FillTableStruct() override;
  // The text when shorter than 85 characters, else its first 80 + " ...".
  QString GetSourceDescription() const override;
  // A query source names no item; these keep the item name "Data".
  QString GetSourceName() const override { return FItemName; }
  void SetItemName(const QString&) override {}

  QString GetSql() const { return FQueryOptions->FSql; }
  void SetSql(const QString& sql) { FQueryOptions->FSql = sql; }
  TSourceQueryOptions& QueryOptions() const { return *FQueryOptions; }

 private:
  TDBObjectFactory* FDBObjectFactory = nullptr;
  TDBConvertObjectFactory* FConvertObjectFactory = nullptr;
  std::unique_ptr<TSourceQueryOptions> FQueryOptions;
};

// The statement a query text runs as: trimmed, without one trailing ";".
QString QueryStatement(const QString& text);
