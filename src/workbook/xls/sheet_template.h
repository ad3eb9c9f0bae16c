#pragma once
// The built-in record list of a worksheet the program creates: calculation
// and print settings, the generated DEFAULTROWHEIGHT, SETUP, DEFCOLWIDTH and
// DIMENSIONS records, the margin, column and cell groups, WINDOW2, and the
// view group (SELECTION and the sheet-protection feature header).
#include <cstdint>
#include <vector>

#include "workbook/xls/biff5.h"

namespace workbook {

std::vector<TBiffItem> BuiltInSheetTemplate();

// Paper size of SETUP for the user's locale: Letter (1) where the locale's
// country uses it, A4 (9) elsewhere.
uint16_t LocalePaperSize();

}  // namespace workbook
