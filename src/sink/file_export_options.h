#pragma once
// TFileExportOptions: the base of the export options of a file destination.
// Holds the destination file name (copied from the destination before use),
// the row sink it creates (owned; replaced on every CreateWriter) and the
// destination table structure (owned) that receives the column mapping and is
// handed to the sink.
#include <QString>
#include <memory>

#include "engine/io/file_writer.h"
#include "engine/io/table_struct.h"
#include "engine/models/data_convert_model.h"

class TFileExportOptions : public TDataConvertModel {
 public:
  TFileExportOptions();
  ~TFileExportOptions() override;

  // Creates a new row sink (freeing the former one); it becomes Writer().
  virtual void CreateWriter() = 0;
  // Configures the sink created last from the options.
  virtual void ConfigureWriter() = 0;

  const QString& GetDestFile() const { return FDestFile; }
  void SetDestFile(const QString& fileName) { FDestFile = fileName; }
  TFileWriter* Writer() const { return FWriter.get(); }
  TTableStruct& DestTableStruct() { return FDestTableStruct; }
  const TTableStruct& DestTableStruct() const { return FDestTableStruct; }

 protected:
  QString FDestFile;
  std::unique_ptr<TFileWriter> FWriter;
  TTableStruct FDestTableStruct;
};
