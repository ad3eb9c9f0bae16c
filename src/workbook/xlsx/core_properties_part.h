#pragma once
// docProps/core.xml: a fixed text (no XML declaration, children indented by
// two spaces) in which creator, last modifier and the two W3CDTF time stamps
// are filled in.
#include <ctime>
#include <string>

#include "workbook/model/xls_workbook.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

// "2024-05-01T09:08:07Z" for a UTC time.
std::string W3cdtfTime(std::time_t time);

void WriteCoreProperties(TXmlWriter& xml, const TXLSDocumentProperties& properties);

}  // namespace workbook
