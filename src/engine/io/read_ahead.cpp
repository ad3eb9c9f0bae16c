#include "engine/io/read_ahead.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace {

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace

TReadAhead::TReadAhead(int columns, TReadRow readRow, std::function<void()> interrupt)
    : FColumns(std::max(columns, 1)),
      FRowsPerBatch(std::max(kBatchValues / std::max(columns, 1), 16)),
      FReadRow(std::move(readRow)),
      FInterrupt(std::move(interrupt)) {
  // One batch filling, the queued ones, one being read by the loop.
  for (int i = 0; i < kQueuedBatches + 2; ++i) {
    FBatches.push_back(std::make_unique<TRowBatch>());
    FFree.push_back(FBatches.back().get());
  }
}

TReadAhead::~TReadAhead() {
  Stop();
}

void TReadAhead::Start() {
  FWorker = std::thread([this] { Work(); });
}

void TReadAhead::Work() {
  const double cpuStart = ThreadCpuSeconds();
  for (;;) {
    TRowBatch* batch = nullptr;
    {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, [this] { return FStopping || !FFree.empty(); });
      if (FStopping) break;
      batch = FFree.front();
      FFree.pop_front();
    }
    batch->Clear();
    bool last = false;
    std::exception_ptr error;
    try {
      while (batch->RowCount() < FRowsPerBatch) {
        if (!FReadRow(*batch)) {
          last = true;
          break;
        }
        batch->EndRow();
        // The first row at once: the loop waits for it to start.
        if (!FHandedOver || (FHungry.load(std::memory_order_relaxed) && HandOverEarly(*batch))) {
          FHandedOver = true;
          break;
        }
      }
    } catch (...) {
      error = std::current_exception();
      last = true;
    }
    {
      std::lock_guard lock(FMutex);
      // Known before the loop sees the end of the rows.
      if (last) FReadCpuSeconds = ThreadCpuSeconds() - cpuStart;
      FFilled.push_back({batch, last, error});
    }
    FChanged.notify_all();
    if (last) break;
  }
  const double cpu = ThreadCpuSeconds() - cpuStart;
  {
    std::lock_guard lock(FMutex);
    FWorkerDone = true;
    FReadCpuSeconds = cpu;
  }
  FChanged.notify_all();
}

bool TReadAhead::HandOverEarly(const TRowBatch& batch) {
  // A batch an eighth full, or what there is once the loop has waited
  // kHungryWait: handing over every row one by one would cost more in thread
  // switches than it saves.
  if (batch.RowCount() >= FRowsPerBatch / 8) return true;
  const auto waited = std::chrono::steady_clock::now().time_since_epoch().count() -
                      FHungrySince.load(std::memory_order_relaxed);
  return waited >= std::chrono::steady_clock::duration(kHungryWait).count();
}

void TReadAhead::ReturnCurrent() {
  if (!FCurrent) return;
  {
    std::lock_guard lock(FMutex);
    FFree.push_back(FCurrent);
  }
  FCurrent = nullptr;
  FChanged.notify_all();
}

bool TReadAhead::Next() {
  if (FEnded) return false;
  if (FCurrent && ++FRowInBatch < size_t(FCurrent->RowCount())) return true;
  for (;;) {
    if (FCurrent) {
      const std::exception_ptr error = FCurrentError;
      const bool last = FCurrentLast;
      ReturnCurrent();
      if (error || last) {
        FEnded = true;
        if (error) std::rethrow_exception(error);
        return false;
      }
    }
    TFilled filled{};
    {
      std::unique_lock lock(FMutex);
      if (FFilled.empty()) {
        const auto waitStart = std::chrono::steady_clock::now();
        FHungrySince.store(waitStart.time_since_epoch().count(), std::memory_order_relaxed);
        FHungry.store(true, std::memory_order_relaxed);
        FChanged.wait(lock, [this] { return !FFilled.empty(); });
        FHungry.store(false, std::memory_order_relaxed);
        FWaitSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count();
      }
      filled = FFilled.front();
      FFilled.pop_front();
    }
    FCurrent = filled.Batch;
    FCurrentLast = filled.Last;
    FCurrentError = filled.Error;
    FRowInBatch = 0;
    if (FCurrent->RowCount() > 0) return true;
  }
}

void TReadAhead::Stop() {
  if (!FWorker.joinable()) return;
  {
    std::unique_lock lock(FMutex);
    FStopping = true;
    FChanged.notify_all();
    // A worker inside a long read (a step that scans many rows before the next
    // one) is asked to cut it short; a quick one just finishes its batch.
    if (!FChanged.wait_for(lock, std::chrono::milliseconds(100), [this] { return FWorkerDone; }) &&
        FInterrupt)
      FInterrupt();
  }
  FWorker.join();
  ReturnCurrent();
  FEnded = true;
}

double TReadAhead::ReadCpuSeconds() const {
  std::lock_guard lock(FMutex);
  return FReadCpuSeconds;
}
