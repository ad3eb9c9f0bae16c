/*
 * Both BiffOf overloads dynamic_cast the attached state, giving null when it is absent or of
 * another class.
 */
#include "workbook/xls/biff5.h"

#include "workbook/model/xls_workbook.h"

namespace workbook {

TBIFF5* BiffOf(const TXLSWorkbook& workbook) {
  return dynamic_cast<TBIFF5*>(workbook.BiffState());
}

TBIFF5Sheet* BiffOf(const TXLSWorksheet& sheet) {
  return dynamic_cast<TBIFF5Sheet*>(sheet.BiffSheet.get());
}

}  // namespace workbook
