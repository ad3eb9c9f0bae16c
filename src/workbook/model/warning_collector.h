#pragma once
// Non-fatal problems the workbook meets while it is filled or switched: each a
// code with its text. Collecting never raises; an optional callback sees every
// warning as it is added (the row sink logs them).
#include <functional>
#include <string>
#include <vector>

namespace workbook {

// Codes of the warnings the workbook records.
enum TXLSWarningCode {
  xwDirectWriteOrder = 1005,  // streaming write out of order; unused while streaming is off
  xwDuplicateSheetName = 3003,
  xwTextCut = 3004,  // a text longer than a cell can hold was cut
  xwVersionClearsData = 6003,
};

struct TXLSWarning {
  int Code = 0;
  std::string Text;  // UTF-8
};

class TWarningCollector {
 public:
  using Callback = std::function<void(const TXLSWarning&)>;

  void Add(int code, std::string text);
  int Count() const { return static_cast<int>(FItems.size()); }
  const TXLSWarning& Item(int index) const { return FItems.at(index); }
  const std::vector<TXLSWarning>& Items() const { return FItems; }
  bool Has(int code) const;
  void Clear() { FItems.clear(); }
  void SetOnWarning(Callback callback) { FOnWarning = std::move(callback); }

 private:
  std::vector<TXLSWarning> FItems;
  Callback FOnWarning;
};

}  // namespace workbook
