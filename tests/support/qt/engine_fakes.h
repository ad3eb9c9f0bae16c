#pragma once
// In-memory stand-ins for the database sources and the workbook destinations,
// registered under the class names the program's session object factory uses
// ("TableSourceOptions", "SchemaChoiceOptions", "FileDestOptions", ...), so that
// tests drive real sessions, session files and the executor of all four
// convert types without a database or a workbook.
//
// Sources read tables from MemTables() by name; destinations create TMemWriter
// sinks that stay in CreatedWriters() for inspection. Keys they persist:
// "MemTable", "MemItems", "MemSchema", "MemTarget", "MemSheet", "MemFolder".
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

#include "engine/models/dest_options.h"
#include "engine/models/dest_set_contain_options.h"
#include "engine/models/item_map_source_column_options.h"
#include "engine/models/source_options.h"
#include "engine/models/source_set_choice_options.h"
#include "memory_rows.h"

namespace testsupport {

struct TMemTable {
  QStringList Columns;
  QList<QStringList> Rows;
  int ReportedCount = -2;  // -2: the real count
  // Called while the reader of this table opens and while it counts the rows.
  std::function<void()> WhileOpening = nullptr;
  std::function<void()> WhileCounting = nullptr;
};

// The "database" of the fake sources, by table name.
QHash<QString, TMemTable>& MemTables();
// Every writer the fake destinations created, in creation order.
QList<std::shared_ptr<TMemWriter>>& CreatedWriters();
// Applied to every new writer (failure rules, column names).
std::function<void(TMemWriter&)>& WriterSetup();
// Folder of the rejected-rows files of fake sources ("" = the current folder).
QString& MemBadFileFolder();
// Registers the fakes and clears tables, writers and setup.
void RegisterEngineFakes();
void ResetEngineFakes();

class TMemSourceOptions : public TSourceOptions {
 public:
  void SaveToIni(TIniFile& ini, const QString& section) override;
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  bool SameAs(const TDataConvertModel& other) const override;
  std::unique_ptr<TDataReader> CreateDataReader() override;
  void ConfigDataReader() override;
  QString GetSourceDescription() const override;
  QString GetSourceName() const override { return FTable; }
  void SetItemName(const QString& name) override;

  TMemReader* MemReader() { return static_cast<TMemReader*>(DataReader()); }

 private:
  QString FTable;
};

class TMemSetChoiceOptions : public TSourceSetChoiceOptions {
 public:
  void SaveToIni(TIniFile& ini, const QString& section) override;
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  bool SameAs(const TDataConvertModel& other) const override;
  QString GetFirstItemName() const override { return FItems.value(0); }
  int GetItemCount() const override { return int(FItems.size()); }
  void ApplyItem(TSourceOptions& sourceOptions, int index) override;
  int IndexOfItem(const QString& name) const override { return int(FItems.indexOf(name)); }
  QStringList GetItems() const override { return FItems; }
  QString GetSetDescription() const override { return FSchema; }
  // Proposes the upper-cased source name, so tests can see the proposal.
  QString GetDestItemName(const QString& sourceItemName) const override;

  void SetItems(const QStringList& items) { FItems = items; }
  void SetSchema(const QString& schema) { FSchema = schema; }

 private:
  QStringList FItems;
  QString FSchema;
};

class TMemDestOptions : public TDestOptions {
 public:
  explicit TMemDestOptions(const QString& kind = QString()) : FKind(kind) {}

  void SaveToIni(TIniFile& ini, const QString& section) override;
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  bool SameAs(const TDataConvertModel& other) const override;
  void InitDefaults() override { FSheet = QStringLiteral("Data"); }
  void CreateDataWriter() override;
  QString GetDestDescription() const override;
  QString GetDestName() const override { return FTarget; }

  const QString& Kind() const { return FKind; }
  const QString& Target() const { return FTarget; }
  void SetTarget(const QString& target) { FTarget = target; }
  const QString& Sheet() const { return FSheet; }
  void SetSheet(const QString& sheet) { FSheet = sheet; }

 private:
  QString FKind;
  QString FTarget;
  QString FSheet;
  std::shared_ptr<TMemWriter> FWriter;
};

class TMemSetContainOptions : public TDestSetContainOptions {
 public:
  void SaveToIni(TIniFile& ini, const QString& section) override;
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  bool SameAs(const TDataConvertModel& other) const override;
  // Target = folder + "/" + MakeFileName(destination name); sheet = source name.
  void ApplyToItem(TDestOptions& destOptions, const QStringList& itemNames) override;
  QString GetDestDescription() const override { return FFolder; }

  void SetFolder(const QString& folder) { FFolder = folder; }

 private:
  QString FFolder;
};

// Loads the chosen items from "MemItems".
class TMemItemMapSourceColumnOptions : public TItemMapSourceColumnOptions {
 public:
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
};

}  // namespace testsupport
