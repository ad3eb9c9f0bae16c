#pragma once
// Names the xlsx reader accepts in both flavours of ECMA-376: transitional
// (schemas.openxmlformats.org) and Strict (purl.oclc.org/ooxml).
#include <string_view>

namespace workbook::ooxml {

// The SpreadsheetML main namespace.
bool IsSpreadsheetNamespace(std::string_view uri);
// The officeDocument relationships namespace of r:id attributes.
bool IsRelationshipsNamespace(std::string_view uri);
// type is the officeDocument relationship type whose last segment is name
// ("officeDocument", "worksheet", "styles", "sharedStrings", ...).
bool IsRelationshipType(std::string_view type, std::string_view name);
// The package relationship type of the core properties.
bool IsCorePropertiesType(std::string_view type);
// Content types of a workbook part holding SpreadsheetML (workbooks,
// templates, macro-enabled workbooks and add-ins).
bool IsSpreadsheetWorkbookType(std::string_view contentType);

}  // namespace workbook::ooxml
