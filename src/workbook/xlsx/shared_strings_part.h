#pragma once
// xl/sharedStrings.xml: count = the number of entries, then one si/t per
// entry in position order; freed entries are written as empty texts so that
// positions stay aligned with the cells. t gets xml:space="preserve" when
// the text begins or ends with a space, CR or LF.
#include "workbook/model/xc12_data_sst.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

void WriteSharedStrings(TXmlWriter& xml, const TXc12DataSST& sst);

}  // namespace workbook
