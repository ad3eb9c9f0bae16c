/*
 * Stores warnings in the order they arrive and answers whether a code occurred.
 */
#include "workbook/model/warning_collector.h"

#include <algorithm>

namespace workbook {

void TWarningCollector::Add(int code, std::string text) {
  FItems.push_back({code, std::move(text)});
  // The callback gets the stored copy, after it has been appended.
  if (FOnWarning) FOnWarning(FItems.back());
}

bool TWarningCollector::Has(int code) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [code](const TXLSWarning& w) { return w.Code == code; });
}

}  // namespace workbook
