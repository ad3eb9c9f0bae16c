#include "workbook/xlsx/rich_text_collector.h"

#include "workbook/xlsx/ooxml_read_names.h"

namespace workbook {
namespace {

// A cell holds at most 32767 characters, each at most 4 UTF-8 bytes, and an
// escaped character takes 7 bytes; what lies beyond is cut anyway.
constexpr size_t kMaxBytes = 32767 * 7;

}  // namespace

void TRichTextCollector::Begin(int depth) {
  FRoot = depth;
  FTextDepth = -1;
  FInRun = false;
  FText.clear();
}

void TRichTextCollector::Start(std::string_view ns, std::string_view local, int depth) {
  if (FRoot < 0 || !ooxml::IsSpreadsheetNamespace(ns)) return;
  if (depth == FRoot + 1 && local == "r") {
    FInRun = true;
  } else if (local == "t" && (depth == FRoot + 1 || (depth == FRoot + 2 && FInRun))) {
    FTextDepth = depth;
  }
}

void TRichTextCollector::End(int depth) {
  if (depth == FTextDepth) FTextDepth = -1;
  if (depth == FRoot + 1) FInRun = false;
}

void TRichTextCollector::Text(std::string_view text) {
  if (FTextDepth < 0 || FText.size() >= kMaxBytes) return;
  FText.append(text.substr(0, kMaxBytes - FText.size()));
}

std::string TRichTextCollector::Take() {
  FRoot = -1;
  FTextDepth = -1;
  FInRun = false;
  return std::move(FText);
}

}  // namespace workbook
