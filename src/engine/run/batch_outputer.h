#pragma once
// Per-item results of a run with several items (a results grid, or a progress
// bar over the items): the executor reports each item's source, result word
// ("Success", "Partly", "Failed"), converted rows and destination.
#include <QString>

class TBatchOutputer {
 public:
  virtual ~TBatchOutputer() = default;
  virtual void SetSource(const QString& sourceName) = 0;
  virtual void SetResult(const QString& resultWord) = 0;
  virtual void SetRecords(int convertedRows) = 0;
  virtual void SetDest(const QString& destName) = 0;
  virtual void Start() = 0;
  virtual void SetItemCount(int count) = 0;
  virtual void Finish(int totalRows) = 0;
  virtual void ShowMessage(const QString& text) = 0;
};
