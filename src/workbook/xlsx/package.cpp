/*
 * Writes an xlsx package. PlanPackage first registers every part with its content type and
 * relationship, which fixes the part names and rIds. WritePackageParts then streams each part into
 * the ZIP and writes [Content_Types].xml and the two .rels parts from that plan.
 * TXLSWriteXLSX::WritePackage chooses between this fresh layout and updating a kept source
 * package, and WriteFile commits the target file only after the ZIP is finished.
 */
#include "workbook/xlsx/package.h"

#include <cctype>
#include <filesystem>

#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/xlsx/app_properties_part.h"
#include "workbook/xlsx/content_types_part.h"
#include "workbook/xlsx/core_properties_part.h"
#include "workbook/xlsx/ooxml_names.h"
#include "workbook/xlsx/package_source.h"
#include "workbook/xlsx/package_update.h"
#include "workbook/xlsx/relationships_part.h"
#include "workbook/xlsx/shared_strings_part.h"
#include "workbook/xlsx/sheet_spool.h"
#include "workbook/xlsx/sheet_writer.h"
#include "workbook/xlsx/styles_part.h"
#include "workbook/xlsx/theme_part.h"
#include "workbook/xlsx/workbook_part.h"
#include "workbook/xlsx/xlsx_writer.h"
#include "workbook/xlsx/xml_writer.h"
#include "workbook/zip/zip_writer.h"

namespace workbook {
namespace {

const std::string kCore = "docProps/core.xml";
const std::string kApp = "docProps/app.xml";
const std::string kWorkbook = "xl/workbook.xml";
const std::string kStyles = "xl/styles.xml";
const std::string kSharedStrings = "xl/sharedStrings.xml";
const std::string kTheme = "xl/theme/theme1.xml";

// Streams one part through an TXmlWriter into its ZIP entry.
template <class F>
void Entry(TZipWriter& zip, const std::string& name, F&& write) {
  // Flush comes before EndEntry so that any output the TXmlWriter still holds lands inside this
  // entry and not in the next one.
  zip.BeginEntry(name);
  TXmlWriter xml([&zip](const char* data, size_t size) { zip.Write(data, size); });
  write(xml);
  xml.Flush();
  zip.EndEntry();
}

std::string_view WorkbookContentType(const std::string& filename) {
  std::string extension = std::filesystem::path(filename).extension().string();
  // The extension is compared in lower case, so "Book.XLSM" also gets the macro-enabled type.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".xlsm" ? ooxml::kCtMacroEnabledWorkbook : ooxml::kCtWorkbook;
}

}  // namespace

TXlsxPackagePlan PlanPackage(const TXLSWorkbook& workbook) {
  TXlsxPackagePlan plan;
  TOpcPackage& p = plan.Package;
  p.AddPart(kCore, ooxml::kCtCoreProperties);
  // Package relationships come out as rId1 for core, rId2 for workbook and rId3 for app, in the
  // order of these calls.
  p.AddRelationship("", kCore, ooxml::kRelCoreProperties);
  p.AddPart(kWorkbook, WorkbookContentType(workbook.Filename()));
  p.AddRelationship("", kWorkbook, ooxml::kRelOfficeDocument);
  p.AddPart(kApp, ooxml::kCtExtendedProperties);
  p.AddRelationship("", kApp, ooxml::kRelExtendedProperties);
  p.AddPart(kStyles, ooxml::kCtStyles);
  p.AddRelationship(kWorkbook, kStyles, ooxml::kRelStyles);
  // In the workbook relationships, styles is rId1 and sheet i gets rId(i+2). With two sheets and
  // shared strings, the sheets are rId2 and rId3, sharedStrings is rId4 and theme is rId5.
  for (int i = 0; i < workbook.SheetCount(); ++i) {
    const std::string name = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
    p.AddPart(name, ooxml::kCtWorksheet);
    plan.SheetParts.push_back(name);
    plan.SheetRelationships.push_back(p.AddRelationship(kWorkbook, name, ooxml::kRelWorksheet));
  }
  // The shared-strings part is registered and written only when the table holds at least one
  // string.
  plan.HasSharedStrings = workbook.SST().Count() > 0;
  if (plan.HasSharedStrings) {
    p.AddPart(kSharedStrings, ooxml::kCtSharedStrings);
    p.AddRelationship(kWorkbook, kSharedStrings, ooxml::kRelSharedStrings);
  }
  p.AddPart(kTheme, ooxml::kCtTheme);
  p.AddRelationship(kWorkbook, kTheme, ooxml::kRelTheme);
  return plan;
}

void WritePackageParts(TZipWriter& zip, const TXLSWorkbook& workbook, const TXlsxPackagePlan& plan,
                       const TXlsxSheetSpool* spool) {
  Entry(zip, kCore, [&](TXmlWriter& xml) { WriteCoreProperties(xml, workbook.Properties()); });
  Entry(zip, kApp, [&](TXmlWriter& xml) { WriteAppProperties(xml, workbook); });
  Entry(zip, kStyles, [&](TXmlWriter& xml) { WriteStyles(xml, workbook.StyleSheet()); });
  for (int i = 0; i < workbook.SheetCount(); ++i) {
    const TXLSWorksheet& sheet = workbook.Sheet(i);
    // A spooled sheet is written as a head, then the rows copied from the spool, then a foot; its
    // dimension comes from the spool rather than from the model.
    if (spool && spool->Holds(sheet)) {
      const bool rows = spool->HasRows(sheet);
      Entry(zip, plan.SheetParts[i], [&](TXmlWriter& xml) {
        WriteSheetHead(xml, sheet, spool->Dimension(sheet), rows);
        spool->WriteRows(zip, xml, sheet);
        WriteSheetFoot(xml, sheet, rows);
      });
    } else {
      Entry(zip, plan.SheetParts[i], [&](TXmlWriter& xml) { WriteSheet(xml, sheet); });
    }
  }
  if (plan.HasSharedStrings)
    Entry(zip, kSharedStrings, [&](TXmlWriter& xml) { WriteSharedStrings(xml, workbook.SST()); });
  Entry(zip, kWorkbook,
        [&](TXmlWriter& xml) { WriteWorkbookPart(xml, workbook, plan.SheetRelationships); });
  Entry(zip, kTheme, [&](TXmlWriter& xml) { WriteTheme(xml); });
  Entry(zip, "[Content_Types].xml", [&](TXmlWriter& xml) { WriteContentTypes(xml, plan.Package); });
  // Only the package and xl/workbook.xml get .rels parts, matching the only two sources that
  // PlanPackage adds relationships for.
  for (const std::string& source : {std::string(), kWorkbook})
    Entry(zip, TOpcPackage::RelationshipsPartName(source),
          [&](TXmlWriter& xml) { WriteRelationships(xml, plan.Package.Relationships(source)); });
}

void TXLSWriteXLSX::WritePackage(TZipWriter& zip) {
  // A package that can not be kept (CheckWorkbookWritable says why) is
  // written anew from the model.
  const TXlsxPackageSource* source = PackageSourceOf(FWorkbook);
  if (source && source->Blocker.empty()) {
    // Only a new package takes spooled sheets.
    if (FSpool) throw TWorkbookError("Spooled sheets in a kept package");
    WritePackageUpdate(zip, FWorkbook, *source);
  } else {
    WritePackageParts(zip, FWorkbook, PlanPackage(FWorkbook), FSpool);
  }
  // Finish runs after either path, so both end with a complete archive.
  zip.Finish();
}

void TXLSWriteXLSX::WriteFile(const std::string& path) {
  TSafeFile file(path);
  TZipWriter zip(file);
  WritePackage(zip);
  // Commit is reached only when WritePackage returned without throwing.
  file.Commit();
}

}  // namespace workbook
