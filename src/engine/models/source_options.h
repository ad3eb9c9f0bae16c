#pragma once
// One source item: which columns are read and how the rows are obtained.
// Subclasses (the database sources) create the reader and say what it reads;
// this base keeps the column selection, reads the column names and a sample of
// up to 10 rows (Refresh), and prepares the reader for a conversion.
//
// A run without windows turns sampling off (SetSampling(false)): Refresh then
// reads nothing, and PrepareConvert learns the columns through
// DescribeForConvert, so that the source's statement runs once, for its rows.
//
// The model owns its reader, its table structure and the column-subset adapter.
// The reader and the structure are made on first use through CreateDataReader and
// CreateTableStruct, so subclasses can supply their own kinds.
//
// Keys: "Columns" (chosen positions, one-based, joined with "|"),
// "SelectedColumnNames" (joined with "|"), "MapColumns" (boolean).
#include <QList>
#include <QStringList>
#include <memory>

#include "engine/io/data_reader.h"
#include "engine/io/part_column_data_reader_adapter.h"
#include "engine/io/table_struct.h"
#include "engine/models/data_convert_model.h"

class TSourceOptions : public TDataConvertModel {
 public:
  static constexpr int kSampleRowCount = 10;

  TSourceOptions();
  ~TSourceOptions() override;

  const TIniFields& Fields() const override;
  // Reads the column names and the sample rows.
  void Refresh() override;
  // The base text + CRLF + "Source:" + GetSourceDescription.
  QString GetDescription() const override;

  virtual std::unique_ptr<TTableStruct> CreateTableStruct();
  // The reader for a conversion: the own reader when all columns are chosen,
  // else a column-subset reader over it (owned by the model's adapter).
  virtual TDataReader* GetDataReader();
  virtual std::unique_ptr<TDataReader> CreateDataReader() = 0;
  // Tells the reader what to read for a conversion.
  virtual void ConfigDataReader() = 0;
  // Tells the reader what to read for the sample; ConfigDataReader by default.
  virtual void PrepareDataReader();
  // Fills the table structure for the chosen names (names only here).
  virtual void FillTableStruct();
  // The names at the chosen positions, in selection order.
  virtual QStringList GetSelectedColumnNames() const;
  // Empties the chosen positions when one is beyond the last column.
  virtual void ValidateSelection();
  virtual bool CompareSelectionByName() const { return true; }
  virtual void BeforePrepareConvert() {}
  virtual int IndexOfColumn(const QString& name) const;
  virtual void RefreshTableStruct();
  // One line naming the source, for logs and failure lists.
  virtual QString GetSourceDescription() const = 0;
  // The bare source item name (a table name).
  virtual QString GetSourceName() const = 0;
  // Receives the name of the item to read.
  virtual void SetItemName(const QString& name) = 0;

  // Learn the columns (DescribeForConvert), check the selection (all columns
  // when none), fill the structure and configure the reader.
  void PrepareConvert();
  // Whether Refresh reads the column names and a sample (on by default).
  void SetSampling(bool value) { FSampling = value; }
  bool IsSampling() const { return FSampling; }
  bool IsAllColumnsSelected() const;
  int SelectedCount() const { return int(FSelectedIndexes.size()); }
  int ColumnCount() const { return int(FColumnNames.size()); }
  void ClearSelection();
  void SelectColumn(int position, const QString& name);
  // Rebuilds the positions from the chosen names.
  void SyncIndexesFromNames();

  // The own reader, made on first use.
  TDataReader* DataReader();
  // The structure of the chosen columns, made on first use.
  TTableStruct* TableStruct();

  const QString& GetSetType() const { return FSetType; }
  void SetSetType(const QString& value) { FSetType = value; }
  const QString& GetItemName() const { return FItemName; }
  bool GetMapColumns() const { return FMapColumns; }
  void SetMapColumns(bool value) { FMapColumns = value; }
  const QList<int>& GetSelectedIndexes() const { return FSelectedIndexes; }
  void SetSelectedIndexes(const QList<int>& value) { FSelectedIndexes = value; }
  const QStringList& GetSelectedNames() const { return FSelectedNames; }
  void SetSelectedNames(const QStringList& value) { FSelectedNames = value; }
  const QStringList& GetColumnNames() const { return FColumnNames; }
  const QList<QStringList>& GetSampleRows() const { return FSampleRows; }

 protected:
  // The column names before a conversion; by default the sample reading. The
  // database sources override it to learn the columns without a sample.
  virtual void DescribeForConvert();
  // Reads the column names and up to kSampleRowCount rows.
  void ReadSample();

  bool FSampling = true;
  QString FSetType = QStringLiteral("SetType1To1");
  QString FItemName;
  bool FMapColumns = false;
  QList<int> FSelectedIndexes;
  QStringList FSelectedNames;
  QStringList FColumnNames;
  QList<QStringList> FSampleRows;
  std::unique_ptr<TDataReader> FDataReader;
  std::unique_ptr<TTableStruct> FTableStruct;
  TPartColumnDataReaderAdapter FColumnAdapter;
};
