#pragma once
// [Content_Types].xml: the fixed Default entries by extension, then one
// Override per registered part in registration order.
#include "workbook/xlsx/opc_package.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

void WriteContentTypes(TXmlWriter& xml, const TOpcPackage& package);

}  // namespace workbook
