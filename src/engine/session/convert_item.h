#pragma once
// The item being converted: the current source, destination, rows-selection
// and miscellaneous options of the session (none owned), and the reader and
// writer prepared from them for the row loop.
//
// Prepare builds the reader (the source's reader, a column subset of it, or a
// window of its rows) and, unless an append run is under way, the destination's
// writer; an N-to-one run so writes all its items through one writer. The item
// also tracks whether that writer's output is open (BeforeWork done, AfterWork
// not yet), so a run that ends early can still finish it.
//
// Failures raise Exception with fixed texts; the executor reports them per item.
#include <memory>

#include "engine/convert/bad_file_creator.h"

class TSourceOptions;
class TDestOptions;
class TConvertRowsSelectOptions;
class TConvertMiscOptions;
class TDataReader;
class TDataWriter;
class TPartRowDataReader;

class TConvertItem {
 public:
  TConvertItem();
  ~TConvertItem();

  void Bind(TSourceOptions* sourceOptions, TDestOptions* destOptions,
            TConvertRowsSelectOptions* rowsSelect, TConvertMiscOptions* misc, bool multiItem);

  // Prepares the source, the reader, the destination and its writer, each step
  // announced at debug level on "Global".
  void Prepare();
  // With "part" rows: wraps the reader in a row window.
  void ConfigRowsSelect();
  // Once the reader is open (and has counted its rows): raises "Error: Skip
  // rows (n) >= Total rows (m)" when a row window skips every row; prepares
  // the rejected-rows file and checks that the writer has a column for every
  // read column.
  void DoAfterDataReaderOpen();
  int ErrorsToAllow() const;
  bool CanConvert() const;

  // Whether this item starts the writer's output (BeforeWork): not in append
  // mode, the first item of an append run, or no output open yet.
  bool StartsOutput() const;
  // Whether this item ends the writer's output (AfterWork): not in append mode,
  // or the last item of an append run.
  bool EndsOutput() const;
  bool IsOutputOpen() const { return FOutputOpen; }
  void SetOutputOpen(bool open) { FOutputOpen = open; }

  TSourceOptions* SourceOptions() const { return FSourceOptions; }
  TDestOptions* DestOptions() const { return FDestOptions; }
  bool IsMultiItem() const { return FMultiItem; }
  TDataReader* DataReader() const { return FDataReader; }
  TDataWriter* DataWriter() const { return FDataWriter; }
  TBadFileCreator& BadFileCreator() { return FBadFileCreator; }

 private:
  TSourceOptions* FSourceOptions = nullptr;
  TDestOptions* FDestOptions = nullptr;
  TConvertRowsSelectOptions* FRowsSelect = nullptr;
  TConvertMiscOptions* FMisc = nullptr;
  bool FMultiItem = false;
  TDataReader* FDataReader = nullptr;
  TDataWriter* FDataWriter = nullptr;
  bool FOutputOpen = false;
  std::unique_ptr<TPartRowDataReader> FRowWindow;
  TBadFileCreator FBadFileCreator;
};
