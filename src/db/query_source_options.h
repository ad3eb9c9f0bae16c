#pragma once
// TQuerySourceOptions: a source that reads the result of one query text (which
// may be a script: its row-returning statement gives the rows). Key "Sql".
// The reader gets the text trimmed and without one trailing ";". Its item name
// is "Data". An empty text fails the conversion with "Please input query.".
//
// A conversion opens the query once (OpenAhead) to learn its columns and
// their types, and reads its rows from that same result: the text runs once
// (and at most once more inside a count, when it only reads).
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

  const TIniFields& Fields() const override;
  QString GetDescription() const override;
  std::unique_ptr<TTableStruct> CreateTableStruct() override;
  std::unique_ptr<TDataReader> CreateDataReader() override;
  void ConfigDataReader() override;
  // The structure of the query's result: of the result opened for the
  // conversion, else of a run of the text (never for a text that writes).
  void FillTableStruct() override;
  void BeforePrepareConvert() override;
  // The text when shorter than 85 characters, else its first 80 + " ...".
  QString GetSourceDescription() const override;
  // A query source names no item; these keep the item name "Data".
  QString GetSourceName() const override { return FItemName; }
  void SetItemName(const QString&) override {}

  QString GetSql() const { return FQueryOptions->FSql; }
  void SetSql(const QString& sql) { FQueryOptions->FSql = sql; }
  TSourceQueryOptions& QueryOptions() const { return *FQueryOptions; }

 protected:
  void DescribeForConvert() override;

 private:
  TUniDBReader& Reader();

  TDBObjectFactory* FDBObjectFactory = nullptr;
  TDBConvertObjectFactory* FConvertObjectFactory = nullptr;
  std::unique_ptr<TSourceQueryOptions> FQueryOptions;
};

// The statement a query text runs as: trimmed, without one trailing ";".
QString QueryStatement(const QString& text);
