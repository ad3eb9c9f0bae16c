#pragma once
// TSourceSchemaOptions: the schema whose tables a source reads, whether views
// are listed with the tables, and that list. Key "SourceSchema" (read from the
// older "Schema" when empty) and "ShowViews".
//
// The schema starts as the dictionary's current schema, else its default
// schema. The table list is read from the dictionary at construction and after
// every load, so it needs a logged-on connection; dictionary errors pass on.
#include <QStringList>

#include "engine/models/data_convert_model.h"

class TDBObjectFactory;

class TSourceSchemaOptions : public TDataConvertModel {
 public:
  // The application's source database object factory.
  TSourceSchemaOptions();
  explicit TSourceSchemaOptions(TDBObjectFactory* factory);

  const TIniFields& Fields() const override;
  // Reads the fields, then the table list of the schema.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;

  // The schema's tables, then its views when they are shown.
  void RefreshTableList();

  const QString& GetSchema() const { return FSchema; }
  void SetSchema(const QString& schema) { FSchema = schema; }
  bool GetShowViews() const { return FShowViews; }
  void SetShowViews(bool show) { FShowViews = show; }
  const QStringList& GetTableList() const { return FTableList; }
  TDBObjectFactory* GetFactory() const { return FDBObjectFactory; }

 private:
  QString FSchema;
  bool FShowViews = false;
  QStringList FTableList;
  TDBObjectFactory* FDBObjectFactory = nullptr;
};
