/*
 * Fixed names the xlsx writer puts into a package, all in the transitional form of ECMA-376: XML
 * namespaces of the parts, content types for [Content_Types].xml and relationship types for the
 * .rels parts. PlanPackage pairs each part it registers with one kCt constant and one kRel
 * constant.
 */
#pragma once
// Namespace URIs, content types and relationship types of the xlsx package
// (ECMA-376 Parts 1 and 2).
#include <string_view>

namespace workbook::ooxml {

// Same text as the transitional main namespace that IsSpreadsheetNamespace accepts; the elements
// of workbook, sheet, styles and shared-string parts are in it.
constexpr std::string_view kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kNsRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Root namespace of [Content_Types].xml, whose Default and Override elements TOpcReader reads
// back.
constexpr std::string_view kNsContentTypes =
    "http://schemas.openxmlformats.org/package/2006/content-types";
// Namespace of the Relationships root in every .rels part, unlike kNsRelationships, which
// qualifies r:id attributes inside parts.
constexpr std::string_view kNsPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
// Namespace of docProps/app.xml; kNsVariantTypes gives the vt: elements that part may contain.
constexpr std::string_view kNsExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
constexpr std::string_view kNsVariantTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";

constexpr std::string_view kCtRelationships =
    "application/vnd.openxmlformats-package.relationships+xml";
constexpr std::string_view kCtCoreProperties =
    "application/vnd.openxmlformats-package.core-properties+xml";
constexpr std::string_view kCtExtendedProperties =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";
constexpr std::string_view kCtStyles =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr std::string_view kCtWorksheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view kCtSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr std::string_view kCtWorkbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
// The workbook part of a file named .xlsm: spreadsheet programs refuse an
// .xlsm package whose workbook has the plain type.
constexpr std::string_view kCtMacroEnabledWorkbook =
    "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
// PlanPackage always registers exactly one theme part, xl/theme/theme1.xml, with this type.
constexpr std::string_view kCtTheme = "application/vnd.openxmlformats-officedocument.theme+xml";

// The only package-level relationship type here, under package/2006 rather than
// officeDocument/2006; IsCorePropertiesType accepts this same text or its Strict form.
constexpr std::string_view kRelCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr std::string_view kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kRelExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
constexpr std::string_view kRelStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
// PlanPackage adds one relationship of this type from xl/workbook.xml for each sheet.
constexpr std::string_view kRelWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr std::string_view kRelSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr std::string_view kRelTheme =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";

}  // namespace workbook::ooxml
