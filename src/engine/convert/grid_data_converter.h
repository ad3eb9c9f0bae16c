#pragma once
// The row loop bound to a convert item: its reader, its writer and its
// rejected-rows file (none owned). Values move one column at a time as text;
// a row whose value cannot be read, set or written is counted as an error, and
// rows that reached the writer go to the rejected-rows file.
//
// A source that can read on a thread of its own does so from the first row
// (TDataReader::StartReadAhead); the loop is the same either way.
//
// Phase times: at the end of an item one debug line tells where its time went
// ("Phase times: open ..., rows ... (next row ...), reading thread ... CPU,
// write ..."); with the environment variable TARVELO_PHASE_TIMES set to 1 the
// line goes to standard error as well (for benchmarks; nothing by default).
// Only then are HasNext and Next timed, and not for a reader reading ahead,
// whose thread measures itself.
#include <chrono>
#include <vector>

#include "engine/convert/iterative_converter.h"
#include "engine/io/value_class.h"

class TConvertItem;
class TDataReader;
class TDataWriter;
class TBadFileCreator;

class TGridDataConverter : public TIterativeConverter {
 public:
  void SetConvertItem(TConvertItem* item) { FConvertItem = item; }
  TConvertItem* ConvertItem() const { return FConvertItem; }

  // Prepares the item, opens the reader, checks the columns, starts the
  // rejected-rows file.
  void Init() override;
  // Starts the writer's output (unless an append run is under way) and moves
  // the reader to the first row of its window.
  void StartConvert() override;
  // Finishes the writer's output (unless an append run goes on) and points at
  // the rejected-rows file when it received rows. A writer whose AfterWork
  // fails (the file could not be written) fails the item: the exception goes
  // to the executor, which reports the item "Failed".
  void EndConvert() override;
  // Closes the rejected-rows file (deleting it without rows) and the reader.
  void Finish() override;
  bool HasNext() override;
  void Next() override;
  void ConvertOneRecord() override;
  bool IsTotalUnknown() const override;
  void CalcTotalRows() override;
  int GetCurrentIndex() const override;

 private:
  void RejectRow(const QString& text, const std::exception& error, bool toBadFile);
  QString WriteErrorText();
  void ReportPhaseTimes();

  using TClock = std::chrono::steady_clock;
  static double Seconds(TClock::duration span) {
    return std::chrono::duration<double>(span).count();
  }

  TConvertItem* FConvertItem = nullptr;
  TDataReader* FDataReader = nullptr;
  TDataWriter* FDataWriter = nullptr;
  TBadFileCreator* FBadFileCreator = nullptr;
  int FColumnCount = 0;
  QString FValue;
  // The current row's values, read before any of them is set.
  std::vector<QString> FValues;
  std::vector<TValueClass> FClasses;
  // Phase times: Init, the loop, HasNext and Next within it, AfterWork.
  bool FPhaseTimes = false;
  // HasNext and Next are timed (phase times of a reader on the loop's thread).
  bool FTimeNextRow = false;
  TClock::duration FOpenTime{};
  TClock::time_point FLoopStart{};
  TClock::duration FLoopTime{};
  TClock::duration FNextRowTime{};
  TClock::duration FWriteTime{};
};
