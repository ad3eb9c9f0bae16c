#pragma once
// The built-in empty xls workbook, generated from its fixed values (there is
// no template file): the workbook-globals record list of a new workbook, its
// 4 fonts, 8 number formats, 21 XF records and 6 built-in styles, and the two
// property-set streams as the extra storage.
//
// LoadEmptyXlsWorkbook is what switching a workbook to xvExcel97 does after
// the workbook has been reset to one empty sheet "Sheet1": it attaches this
// state and puts the matching styles into the model's style sheet.
#include <memory>

#include "workbook/xls/biff5.h"

namespace workbook {

class TXc12DataStyleSheet;

std::unique_ptr<TBIFF5> BuildEmptyBiffState();
// FONT, FORMAT, XF and STYLE records of the built-in workbook, in file order.
std::vector<TBiffRecord> BuiltInStyleRecords();
// The same styles as model entries.
void SetBuiltInXlsStyles(TXc12DataStyleSheet& styles);

void LoadEmptyXlsWorkbook(TXLSWorkbook& workbook);

}  // namespace workbook
