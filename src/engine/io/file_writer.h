#pragma once
// The part of file sinks that the workbook sink inherits: the file name (with
// its date macros), the encoding name, the destination and source column names
// and the source field types.
#include <QDateTime>

#include "engine/io/data_writer.h"
#include "engine/io/table_struct.h"

// Replaces "#yyyy#", "#mm#", "#dd#", "#hh#", "#mi#" and "#ss#" (any letter case,
// every occurrence) by the parts of `now`; a template without "#" is returned as is.
QString ExpandFileNameMacros(const QString& fileNameTemplate, const QDateTime& now);

class TFileWriter : public TDataWriter {
 public:
  const QStringList& GetColumns() const override { return FColumnNames; }
  // "To File: " + the file name in use.
  QString GetDestText() const override;
  // Takes the source's table name, column names and field types; the output
  // column names only when the destination has not set any.
  void InitBySourceTableStruct(const TTableStruct& tableStruct) override;
  // Keeps the destination structure (not owned) and takes its column names as
  // the output column names.
  virtual void SetTableStruct(const TTableStruct* tableStruct);

  // Keeps the template and sets the file name in use from it, reading the clock once.
  void SetFileName(const QString& fileNameTemplate);
  void SetEncoding(const QString& encoding) { FEncoding = encoding; }
  void SetColumnNames(const QStringList& names) { FColumnNames = names; }
  // Creates every missing folder of the file's directory; false when that fails.
  bool ForceFileFolder() const;

  const QString& GetFileName() const { return FFileName; }
  // The copy of the file as it was before this run ("name.bak"), when the
  // sink made one; empty otherwise.
  const QString& GetBackupFileName() const { return FBackupFileName; }
  const QString& GetFileNameTemplate() const { return FFileNameTemplate; }
  const QString& GetEncoding() const { return FEncoding; }
  const QString& GetSourceName() const { return FSourceName; }
  const QStringList& GetSourceColumnNames() const { return FSourceColumnNames; }
  const TTableStruct::TFieldTypeMap& GetFieldTypes() const { return FFieldTypes; }
  // Field type of each source column, by position (names may repeat).
  const QList<TFieldType>& GetSourceFieldTypes() const { return FSourceFieldTypes; }
  const TTableStruct* GetTableStruct() const { return FTableStruct; }

 protected:
  QString FSourceName;
  TTableStruct::TFieldTypeMap FFieldTypes;
  QList<TFieldType> FSourceFieldTypes;
  QString FEncoding;
  QString FFileNameTemplate;
  QString FFileName;
  QString FBackupFileName;
  QStringList FColumnNames;
  QStringList FSourceColumnNames;
  const TTableStruct* FTableStruct = nullptr;
};
