#pragma once
// xl/workbook.xml: file version, workbook properties, the workbook view, one
// sheet entry per worksheet in sheet order (name, sheetId = position + 1,
// state when not visible, the relationship id of its part) and the
// calculation properties.
#include <string>
#include <vector>

#include "workbook/model/xls_workbook.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

void WriteWorkbookPart(TXmlWriter& xml, const TXLSWorkbook& workbook,
                       const std::vector<std::string>& sheetRelationshipIds);

}  // namespace workbook
