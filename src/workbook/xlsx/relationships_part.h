#pragma once
// A relationships part (_rels/.rels, xl/_rels/workbook.xml.rels): one
// Relationship per entry with Id, Type and Target, in creation order.
#include <vector>

#include "workbook/xlsx/opc_package.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

void WriteRelationships(TXmlWriter& xml, const std::vector<TOpcRelationship>& relationships);

}  // namespace workbook
