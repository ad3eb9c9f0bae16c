#pragma once
// xl/styles.xml from the workbook's style sheet: custom number formats,
// fonts, fills, borders, style formats, cell formats, cell styles and the
// count of differential formats, each list with its count.
#include "workbook/model/xc12_data_style_sheet.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

void WriteStyles(XmlWriter& xml, const TXc12DataStyleSheet& styles);

}  // namespace workbook
