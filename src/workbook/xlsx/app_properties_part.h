#pragma once
// docProps/app.xml: heading pairs ("Worksheets" and the sheet count), the
// sheet names as titles of parts, application "Microsoft Excel", version
// "12.000".
#include "workbook/model/xls_workbook.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

void WriteAppProperties(TXmlWriter& xml, const TXLSWorkbook& workbook);

}  // namespace workbook
