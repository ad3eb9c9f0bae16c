#pragma once
// Collects the text of one SpreadsheetML string item (a shared string's si
// or an inline string's is): the t element directly inside it, or the t
// elements of its rich-text runs (r) in order. Phonetic runs (rPh) and their
// properties are not part of the text. The handler that meets the item
// forwards the element events with their depth (the item's own depth given
// to Begin). Text beyond what a cell can hold is dropped while collecting.
#include <string>
#include <string_view>

namespace workbook {

class TRichTextCollector {
 public:
  void Begin(int depth);
  bool Active() const { return FRoot >= 0; }
  void Start(std::string_view ns, std::string_view local, int depth);
  void End(int depth);
  void Text(std::string_view text);
  // Ends the item and returns its text (UTF-8, escapes not yet decoded).
  std::string Take();

 private:
  int FRoot = -1;
  int FTextDepth = -1;
  bool FInRun = false;
  std::string FText;
};

}  // namespace workbook
