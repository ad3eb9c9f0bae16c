#pragma once
// The rejected-rows file of one item: a CSV file in UTF-8 with byte-order mark,
// named by the reader (GetBadFileName), that receives the raw values of every
// rejected row. The file is opened at the first rejected row (an older file of
// the same name becomes name + ".bak"); when the item ends without a rejected
// row, the file is deleted, so no empty file and no file of an earlier run is
// left behind.
//
// Format: one line per row ended by CRLF, fields separated by ",", every field
// in double quotes with inner double quotes doubled, CR turned into a blank and
// LF removed; a first line of column names (quoted, not escaped) only when the
// reader has a header row.
//
// Failures of this file are logged at debug level on "Global" and never stop
// the conversion.
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <memory>

class TDataReader;

class TBadFileCreator {
 public:
  TBadFileCreator();
  ~TBadFileCreator();

  // Takes the reader (not owned), the file name and the columns.
  void Prepare(TDataReader* reader);
  // Starts an item: no row written yet.
  void StartCreate();
  // Appends the reader's current row (raw values), opening the file first.
  void WriteRecord();
  // Closes the file; deletes it when no row was written since StartCreate.
  void Finish();

  bool HasRows() const { return FHasRows; }
  const QString& FileName() const { return FFileName; }

 private:
  void Open();
  void Close();
  void WriteLine(const QString& line);

  TDataReader* FReader = nullptr;
  QString FFileName;
  int FColumnCount = 0;
  QStringList FColumnNames;
  bool FHeaderRow = false;
  bool FOpened = false;
  bool FOpenFailed = false;
  bool FHasRows = false;
  std::unique_ptr<QSaveFile> FWriter;
  QString FLine;
  QString FValue;
};
