/*
 * Loads an xlsx package into a TXLSWorkbook. ReadPackage opens the OPC layer over the ZIP, finds
 * the workbook part and reads its sheet list. It reads the styles and shared strings before any
 * worksheet, because each worksheet is read against the shared-string table and the number of cell
 * formats. Reading from a file also attaches the ZIP as a package source, with the workbook part
 * name and the relationship ids of the sheets read.
 */
#include "workbook/xlsx/xlsx_reader.h"

#include <algorithm>
#include <unordered_map>

#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xlsx/core_properties_reader.h"
#include "workbook/xlsx/ooxml_read_names.h"
#include "workbook/xlsx/opc_reader.h"
#include "workbook/xlsx/package_source.h"
#include "workbook/xlsx/shared_strings_reader.h"
#include "workbook/xlsx/styles_reader.h"
#include "workbook/xlsx/workbook_part_reader.h"
#include "workbook/xlsx/worksheet_reader.h"
#include "workbook/zip/zip_reader.h"

namespace workbook {
namespace {

const TOpcRelationship* FindRelationship(const std::vector<TOpcRelationship>& list,
                                         std::string_view name) {
  // The first relationship of the given type wins, and later ones are ignored.
  for (const TOpcRelationship& r : list)
    if (ooxml::IsRelationshipType(r.Type, name)) return &r;
  return nullptr;
}

std::string FindWorkbookPart(const TOpcReader& opc) {
  const auto package = opc.Relationships("");
  const TOpcRelationship* office = FindRelationship(package, "officeDocument");
  if (!office || !opc.FindPart(office->Target))
    throw TWorkbookError("Can not find workbook in OPC");
  if (!ooxml::IsSpreadsheetWorkbookType(opc.ContentType(office->Target)))
    throw TWorkbookError("The file is not an Excel workbook");
  return office->Target;
}

void ReadDocumentProperties(const TOpcReader& opc, TXLSDocumentProperties& properties) {
  // Only the first core-properties relationship is used; if its part is missing, the properties
  // are left unread.
  for (const TOpcRelationship& r : opc.Relationships(""))
    if (ooxml::IsCorePropertiesType(r.Type)) {
      if (const TZipEntry* entry = opc.FindPart(r.Target))
        ReadCoreProperties(opc.Zip(), *entry, properties);
      return;
    }
}

// Fills workbook from the package and returns the workbook part's name; the
// relationship ids of the worksheets read go to sheetIds, in sheet order.
std::string ReadPackage(TXLSWorkbook& workbook, const TZipReader& zip,
                        std::vector<std::string>& sheetIds) {
  workbook.Clear();
  const TOpcReader opc(zip);
  const std::string workbookPart = FindWorkbookPart(opc);
  // FindWorkbookPart has already thrown if this part is missing, so the pointer is not null.
  const TZipEntry& workbookEntry = *opc.FindPart(workbookPart);
  const TWorkbookPartContent content = ReadWorkbookPart(zip, workbookEntry);
  const auto relationships = opc.Relationships(workbookPart);

  if (const TOpcRelationship* styles = FindRelationship(relationships, "styles"))
    if (const TZipEntry* entry = opc.FindPart(styles->Target))
      ReadStyles(zip, *entry, workbook.StyleSheet());
  if (const TOpcRelationship* strings = FindRelationship(relationships, "sharedStrings"))
    if (const TZipEntry* entry = opc.FindPart(strings->Target))
      ReadSharedStrings(zip, *entry, workbook.SST());

  workbook.Settings().Date1904 = content.Date1904;
  // The context is built after ReadStyles so that CellFormatCount is the number of cell formats
  // just read from the file.
  const TWorksheetReadContext context{
      workbook.SST(), static_cast<int>(workbook.StyleSheet().CellXFs.size()), content.Date1904};
  // The string_view keys point into relationships, which outlives the map.
  std::unordered_map<std::string_view, const TOpcRelationship*> byId;
  for (const TOpcRelationship& r : relationships) byId.emplace(r.Id, &r);
  for (const TWorkbookPartSheet& sheet : content.Sheets) {
    const auto found = byId.find(sheet.RelationshipId);
    const TOpcRelationship* r = found == byId.end() ? nullptr : found->second;
    // A sheet whose relationship has another type, such as a chart sheet, is skipped. An id with
    // no relationship at all, or a target missing from the package, raises an error.
    if (r && !ooxml::IsRelationshipType(r->Type, "worksheet")) continue;
    const TZipEntry* entry = r ? opc.FindPart(r->Target) : nullptr;
    if (!entry) throw TWorkbookError("Can not find worksheet in OPC");
    TXLSWorksheet& target = workbook.AddSheet(sheet.Name);
    target.State = sheet.State;
    ReadWorksheet(zip, *entry, target, context);
    // sheetIds stays parallel to the workbook's sheets: the n-th id belongs to the n-th sheet
    // added.
    sheetIds.push_back(sheet.RelationshipId);
  }
  if (workbook.SheetCount() == 0) workbook.AddSheet(u"Sheet1");

  if (content.HasView) {
    TXLSWorkbookView view = content.View;
    const int last = workbook.SheetCount() - 1;
    // Clamping comes after the Sheet1 fallback, so last is at least 0; an activeTab of 5 with 3
    // sheets becomes 2.
    view.ActiveTab = std::clamp(view.ActiveTab, 0, last);
    view.FirstSheet = std::clamp(view.FirstSheet, 0, last);
    workbook.Settings().Views = {view};
  }
  ReadDocumentProperties(opc, workbook.Properties());
  return workbookPart;
}

}  // namespace

void ReadXlsxFile(TXLSWorkbook& workbook, const std::string& path) {
  TZipReader zip = TZipReader::OpenFile(path);
  std::vector<std::string> sheetIds;
  const std::string workbookPart = ReadPackage(workbook, zip, sheetIds);
  // A workbook with no worksheet got one of its own, which has no part.
  if (sheetIds.empty()) return;
  // The ZIP reader is moved into the package source and is not used again here.
  AttachPackageSource(workbook, std::move(zip), workbookPart, sheetIds);
}

void ReadXlsxBytes(TXLSWorkbook& workbook, std::span<const uint8_t> bytes) {
  const TZipReader zip(bytes);
  std::vector<std::string> sheetIds;
  // A package read from memory gets no package source, and the workbook part name is discarded.
  ReadPackage(workbook, zip, sheetIds);
}

}  // namespace workbook
