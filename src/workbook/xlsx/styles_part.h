#pragma once
// xl/styles.xml from the workbook's style sheet: custom number formats,
// fonts, fills, borders, style formats, cell formats, cell styles and the
// count of differential formats, each list with its count.
#include "workbook/model/xc12_data_style_sheet.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

void WriteStyles(TXmlWriter& xml, const TXc12DataStyleSheet& styles);

// One entry of a style list, for a writer that appends to a kept styles part.
void WriteFont(TXmlWriter& xml, const TXc12Font& font);
void WriteFill(TXmlWriter& xml, const TXc12Fill& fill);
void WriteBorder(TXmlWriter& xml, const TXc12Border& border);
void WriteXF(TXmlWriter& xml, const TXc12XF& xf, bool cellFormat);

}  // namespace workbook
