#include "workbook/xls/sheet_template.h"

#include <cstdlib>
#include <string>

#include "workbook/base/little_endian.h"
#include "workbook/xls/biff_ids.h"

namespace workbook {
namespace {

using namespace biff;
using le::U16s;

// The 8-byte little-endian double that forms the DELTA record's body.
std::vector<uint8_t> Double(double v) {
  std::vector<uint8_t> out;
  le::PutF64(out, v);
  return out;
}

}  // namespace

// Returns the worksheet record list in file order: stored items carry fixed bodies, generated ids
// are built when the sheet is written, and markers mark where each group's records go.
std::vector<TBiffItem> BuiltInSheetTemplate() {
  std::vector<TBiffItem> t;
  auto stored = [&](uint16_t id, std::vector<uint8_t> data) {
    t.push_back(TBiffItem::Stored(id, std::move(data)));
  };
  std::vector<uint8_t> bof = U16s({0x0600, bofWorksheet, 6319, 1997});
  le::Put32(bof, 0x000080C9);
  le::Put32(bof, 0x00000106);
  stored(rtBOF, bof);
  stored(rtCalcMode, U16s({1}));
  stored(rtCalcCount, U16s({100}));
  stored(rtRefMode, U16s({1}));
  stored(rtIteration, U16s({0}));
  stored(rtDelta, Double(0.001));
  stored(rtSaveRecalc, U16s({1}));
  stored(rtPrintGridLines, U16s({0}));
  stored(rtPrintHeaders, U16s({0}));
  stored(rtGridSet, U16s({1}));
  stored(rtGuts, U16s({0, 0, 0, 0}));
  t.push_back(TBiffItem::Generated(rtDefaultRowHeight));
  stored(rtWsBool, U16s({0x04C1}));
  t.push_back(TBiffItem::Marker(TBiffGroup::PageBreaks));
  t.push_back(TBiffItem::Marker(TBiffGroup::HeaderFooter));
  t.push_back(TBiffItem::Marker(TBiffGroup::Margins));
  stored(rtHCenter, U16s({0}));
  stored(rtVCenter, U16s({0}));
  t.push_back(TBiffItem::Generated(rtSetup));
  t.push_back(TBiffItem::Generated(rtDefColWidth));
  t.push_back(TBiffItem::Marker(TBiffGroup::Columns));
  t.push_back(TBiffItem::Generated(rtAutoFilterInfo));
  t.push_back(TBiffItem::Generated(rtDimensions));
  t.push_back(TBiffItem::Marker(TBiffGroup::Cells));
  t.push_back(TBiffItem::Generated(rtWindow2));
  t.push_back(TBiffItem::Marker(TBiffGroup::View));
  stored(rtEOF, {});
  return t;
}

// Uses the first non-empty of LC_ALL, LC_PAPER and LANG, takes the two characters after the first
// underscore as the country, and returns 1 for the listed countries and 9 for any other case:
// "fr_CA.UTF-8" gives 1, and "de_DE" or "C" give 9.
uint16_t LocalePaperSize() {
  const char* names[] = {"LC_ALL", "LC_PAPER", "LANG"};
  std::string locale;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // "en_US.UTF-8" -> "US"
  const size_t underscore = locale.find('_');
  // No variable set, or a value such as "C" or "POSIX" with no underscore, falls back to 9.
  if (underscore == std::string::npos) return 9;
  const std::string country = locale.substr(underscore + 1, 2);
  for (const char* letter :
       {"US", "CA", "MX", "PH", "CL", "CO", "VE", "PR", "GT", "SV", "CR", "PA", "NI", "DO"})
    if (country == letter) return 1;
  return 9;
}

}  // namespace workbook
