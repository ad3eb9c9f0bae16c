/*
 * Checks names read from a package against both their transitional and their Strict spelling, so a
 * Strict file is read the same way as a transitional one. Each test is a plain comparison of
 * texts, with no lookup tables.
 */
#include "workbook/xlsx/ooxml_read_names.h"

namespace workbook::ooxml {
namespace {

constexpr std::string_view kTransitionalMain =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kStrictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr std::string_view kTransitionalRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kStrictRelationships =
    "http://purl.oclc.org/ooxml/officeDocument/relationships";
constexpr std::string_view kCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr std::string_view kStrictCoreProperties =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/metadata/core-properties";

// True only for exactly base + "/" + name: with the transitional relationships URI as base and
// "styles" as name, ".../relationships/styles" matches, while ".../relationships/metadata/styles"
// fails the length test even though its prefix and suffix agree.
bool HasTypeName(std::string_view type, std::string_view base, std::string_view name) {
  return type.size() == base.size() + 1 + name.size() && type.starts_with(base) &&
         type[base.size()] == '/' && type.ends_with(name);
}

}  // namespace

bool IsSpreadsheetNamespace(std::string_view uri) {
  return uri == kTransitionalMain || uri == kStrictMain;
}

bool IsRelationshipsNamespace(std::string_view uri) {
  return uri == kTransitionalRelationships || uri == kStrictRelationships;
}

bool IsRelationshipType(std::string_view type, std::string_view name) {
  return HasTypeName(type, kTransitionalRelationships, name) ||
         HasTypeName(type, kStrictRelationships, name);
}

bool IsCorePropertiesType(std::string_view type) {
  return type == kCoreProperties || type == kStrictCoreProperties;
}

// Only the prefix and the suffix are checked, so worksheet, styles or sharedStrings types, which
// end in other words than main+xml, are rejected.
bool IsSpreadsheetWorkbookType(std::string_view contentType) {
  // application/vnd.openxmlformats-officedocument.spreadsheetml.{sheet,template}.main+xml
  // application/vnd.ms-excel.{sheet,template,addin}.macroEnabled.main+xml
  return contentType.ends_with(".main+xml") &&
         (contentType.starts_with("application/vnd.openxmlformats-officedocument.spreadsheetml.") ||
          contentType.starts_with("application/vnd.ms-excel."));
}

}  // namespace workbook::ooxml
