#pragma once
// The built-in record list of a worksheet the program creates: calculation
// and print settings, the generated DEFAULTROWHEIGHT, SETUP, DEFCOLWIDTH,
// AUTOFILTERINFO (only for a sheet with an autofilter) and DIMENSIONS records,
// the margin, column and cell groups, the generated WINDOW2 (frozen when the
// sheet has frozen rows), and the view group (PANE for frozen rows, SELECTION
// and the sheet-protection feature header).
#include <cstdint>
#include <vector>

#include "workbook/xls/biff5.h"

namespace workbook {

std::vector<TBiffItem> BuiltInSheetTemplate();

// Paper size of SETUP for the user's locale: Letter (1) where the locale's
// country uses it, A4 (9) elsewhere.
uint16_t LocalePaperSize();

}  // namespace workbook
