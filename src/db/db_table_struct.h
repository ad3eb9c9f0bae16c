#pragma once
// TDBTableStruct: a table structure that learns its columns from the database
// of a database object factory (not owned): FillStruct for the table named by
// FSchema/FTableName (database type texts from the dictionary, names and field
// types from the table's empty result), FillFromSql for any statement (run in
// full on the server; only the description of its result is read), FillFromResult
// from a result that is open already (nothing runs).
#include "engine/io/table_struct.h"

class TDBObjectFactory;
class TDBQuery;

class TDBTableStruct : public TTableStruct {
 public:
  // Keeps the factory and takes its kind (and with it the kind's date parser).
  void SetFactory(TDBObjectFactory* factory);
  TDBObjectFactory* GetFactory() const { return FDBObjectFactory; }

  void FillStruct();
  void FillFromSql(const QString& sql);
  void FillFromResult(const TDBQuery& query);

 private:
  TDBObjectFactory* FDBObjectFactory = nullptr;
};
