#pragma once
// Reading beside filling: a source's rows read on a thread of their own and
// handed to the row loop in batches through a bounded queue.
//
// TRowBatch holds the value texts of whole rows (UTF-16, one buffer per batch,
// with the class of every value); batches are recycled, so once they have grown a
// read allocates nothing. TReadAhead runs a row-reading function on its worker
// thread: the function appends one row (every column, through AddValue) and
// returns true, or returns false after the last row, or raises. The row loop's
// thread walks the rows with Next and reads the current row's values.
//
// A batch is handed over when full, or, while the loop waits for rows, with
// the first row, when it is an eighth full, or once the loop has waited
// kHungryWait (a slow source's rows are not held back longer than the read of
// one row).
//
// Order and failures: rows arrive in the order they were read. A failure on the
// reading side is kept and raised by the Next call that would have moved past
// the last row read before it, so it reaches the loop where a reader reading on
// the loop's own thread would have raised it. Stop (also by the destructor)
// ends the worker without waiting for the rest of the rows: it asks the reading
// function's interrupt hook to cut a long read short, wakes a worker waiting
// for a free batch and joins it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/io/value_class.h"

class TRowBatch {
 public:
  void Clear() {
    FText.clear();
    FEnds.clear();
    FClasses.clear();
    FRows = 0;
  }
  // The buffer the next value's text is appended to.
  std::u16string& Text() { return FText; }
  // Ends the value appended to Text since the previous one.
  void AddValue(TValueClass valueClass) {
    FEnds.push_back(uint32_t(FText.size()));
    FClasses.push_back(valueClass);
  }
  void EndRow() { ++FRows; }
  int RowCount() const { return FRows; }
  size_t ValueCount() const { return FEnds.size(); }
  std::u16string_view Value(size_t index) const {
    const uint32_t begin = index == 0 ? 0 : FEnds[index - 1];
    return {FText.data() + begin, FEnds[index] - begin};
  }
  TValueClass Class(size_t index) const { return FClasses[index]; }
  bool IsNull(size_t index) const { return FClasses[index] == TValueClass::Null; }

 private:
  std::u16string FText;
  std::vector<uint32_t> FEnds;
  std::vector<TValueClass> FClasses;
  int FRows = 0;
};

class TReadAhead {
 public:
  // Appends one row to the batch; false after the last row.
  using TReadRow = std::function<bool(TRowBatch&)>;

  // `columns` values per row. `interrupt` (may be empty) is called from the
  // row loop's thread by Stop while the worker may be inside `readRow`.
  TReadAhead(int columns, TReadRow readRow, std::function<void()> interrupt = {});
  ~TReadAhead();
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // Starts the worker; the first Next moves to the first row it reads.
  void Start();
  // Moves to the next row: false after the last; raises the reading side's
  // failure in its place.
  bool Next();
  std::u16string_view Value(int column) const {
    return FCurrent->Value(FRowInBatch * size_t(FColumns) + size_t(column));
  }
  bool IsNull(int column) const {
    return FCurrent->IsNull(FRowInBatch * size_t(FColumns) + size_t(column));
  }
  TValueClass Class(int column) const {
    return FCurrent->Class(FRowInBatch * size_t(FColumns) + size_t(column));
  }
  void Stop();

  // Seconds of CPU time the worker spent reading (its thread's clock), and
  // seconds the row loop's thread waited for a batch; final once the worker
  // has ended.
  double ReadCpuSeconds() const;
  double WaitSeconds() const { return FWaitSeconds; }

  static constexpr int kBatchValues = 16384;
  static constexpr int kQueuedBatches = 4;
  static constexpr std::chrono::milliseconds kHungryWait{5};

 private:
  struct TFilled {
    TRowBatch* Batch;
    bool Last;                 // no rows after this batch
    std::exception_ptr Error;  // raised after this batch's rows
  };
  void Work();
  void ReturnCurrent();
  // Whether the worker hands its batch over before it is full, while the loop
  // waits.
  bool HandOverEarly(const TRowBatch& batch);

  const int FColumns;
  const int FRowsPerBatch;
  TReadRow FReadRow;
  std::function<void()> FInterrupt;

  std::vector<std::unique_ptr<TRowBatch>> FBatches;
  mutable std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<TRowBatch*> FFree;
  std::deque<TFilled> FFilled;
  bool FStopping = false;
  // The loop waits for rows: the worker hands over the rows it has.
  std::atomic<bool> FHungry{false};
  std::atomic<std::chrono::steady_clock::rep> FHungrySince{0};
  bool FHandedOver = false;  // the worker's: a batch went to the loop
  bool FWorkerDone = false;
  std::thread FWorker;
  double FReadCpuSeconds = 0;

  // The row loop's side.
  TRowBatch* FCurrent = nullptr;
  size_t FRowInBatch = 0;
  bool FCurrentLast = false;
  std::exception_ptr FCurrentError;
  bool FEnded = false;
  double FWaitSeconds = 0;
};
