/*
 * Builds the record of the xlsx package a workbook was read from and attaches it to the workbook.
 * AttachPackageSource reads the workbook part's text and lets TWorkbookScan note the sheets'
 * attributes and the byte offsets of the sheet list, each sheet, the filter names and calcPr. It
 * then resolves each sheet's part through the workbook relationships and decides whether the
 * package can be written back. Last, it ties each model worksheet to its package sheet. Every
 * offset points into WorkbookXml, so that text must stay exactly as read.
 */
#include "workbook/xlsx/package_source.h"

#include <cctype>
#include <cstdlib>

#include "workbook/model/xls_workbook.h"
#include "workbook/xlsx/ooxml_names.h"
#include "workbook/xlsx/ooxml_read_names.h"
#include "workbook/xlsx/opc_reader.h"
#include "workbook/xlsx/xml_spans.h"

namespace workbook {
namespace {

constexpr std::string_view kNsStrictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";

// Fed by ScanXmlSpans with the root at depth 1; FInSheets and FInNames say whether the scan is
// inside sheets or definedNames, so only their direct children at depth 3 are taken.
class TWorkbookScan : public TXmlSpanHandler {
 public:
  explicit TWorkbookScan(TXlsxPackageSource& source) : FSource(source) {}

  void ElementStart(const TXmlSpan& span, const TXmlAttributes& a) override {
    if (span.Depth == 1) {
      FStrict = span.Ns == kNsStrictMain;
      const std::string_view tag(FSource.WorkbookXml.data() + span.Begin,
                                 span.StartEnd - span.Begin);
      // Searches the root start tag's text for the exact binding xmlns:r="…" in double quotes;
      // another prefix or single quotes leaves RootDeclaresR false, and new sheet elements then
      // declare r themselves.
      FSource.RootDeclaresR = tag.find("xmlns:r=\"" + std::string(ooxml::kNsRelationships) +
                                       "\"") != std::string_view::npos;
    }
    if (span.Depth == 3 && FInSheets && span.Local == "sheet") {
      TPackageSheet sheet;
      if (const char* name = a.Find("name")) sheet.Name = name;
      if (const char* id = a.Find("sheetId")) sheet.SheetId = id;
      // The id attribute is taken in whatever prefix binds the relationships namespace, not only
      // "r".
      if (const char* rid = a.FindQualified("id", ooxml::IsRelationshipsNamespace))
        sheet.RelationshipId = rid;
      sheet.Begin = span.Begin;
      FSource.Sheets.push_back(sheet);
    }
    if (span.Depth == 3 && FInNames && span.Local == "definedName") {
      const char* name = a.Find("name");
      const char* local = a.Find("localSheetId");
      // Only _xlnm._FilterDatabase names that carry a localSheetId are kept; the content begins at
      // the start tag's end, and both ends are filled in by ElementEnd.
      FFilterName = name && local && std::string_view(name) == "_xlnm._FilterDatabase";
      if (FFilterName)
        FSource.FilterNames.push_back({std::atoi(local), span.Begin, 0, span.StartEnd, 0});
    }
    if (span.Depth != 2) return;
    if (span.Local == "definedNames") {
      FInNames = true;
      FSource.HasDefinedNames = true;
      FSource.DefinedNamesBegin = span.Begin;
      FSource.DefinedNamesStartEnd = span.StartEnd;
    }
    if (span.Local == "sheets") {
      FInSheets = true;
      FSource.SheetsContentBegin = span.StartEnd;
      FSource.SheetPrefix = ElementPrefix(FSource.WorkbookXml, span);
    } else if (span.Local == "calcPr") {
      FSource.HasCalcPr = true;
      FSource.CalcPrBegin = span.Begin;
      FSource.CalcPrStartEnd = span.StartEnd;
    }
  }

  void ElementEnd(const TXmlSpan& span) override {
    if (span.Depth == 3 && FInSheets && span.Local == "sheet") FSource.Sheets.back().End = span.End;
    if (span.Depth == 3 && FInNames && span.Local == "definedName" && FFilterName) {
      TXlsxPackageSource::TFilterName& name = FSource.FilterNames.back();
      name.End = span.End;
      // The content ends at the '<' of the end tag, found by searching back from the element's
      // last character.
      name.ContentEnd =
          span.End == span.StartEnd ? span.StartEnd : FSource.WorkbookXml.rfind('<', span.End - 1);
      if (span.End == span.StartEnd) FSource.FilterNames.pop_back();  // "<definedName .../>"
      FFilterName = false;
    }
    if (span.Depth == 2 && span.Local == "definedNames") {
      FInNames = false;
      FSource.DefinedNamesEnd = span.End;
    }
    if (span.Depth != 2) return;
    if (span.Local == "sheets") {
      FInSheets = false;
      // "</sheets>" begins where the element's end tag does.
      FSource.SheetsContentEnd =
          span.End == span.StartEnd ? span.StartEnd : FSource.WorkbookXml.rfind('<', span.End - 1);
    }
    // calcPr follows these in the schema's order.
    if (span.Local == "sheets" || span.Local == "functionGroups" ||
        span.Local == "externalReferences" || span.Local == "definedNames")
      FSource.CalcPrInsert = span.End;
  }

  bool Strict() const { return FStrict; }

 private:
  TXlsxPackageSource& FSource;
  bool FInSheets = false;
  bool FInNames = false;
  bool FFilterName = false;
  bool FStrict = false;
};

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Gives the first reason found, checking entries in archive order before Strict: an encrypted
// entry, or one under _xmlsignatures/ in any case and with or without a leading slash; an empty
// result means the package can be written back.
std::string Blocker(const TXlsxPackageSource& source, bool strict) {
  for (const TZipEntry& entry : source.Zip.Entries()) {
    if (entry.Encrypted()) return "the workbook is encrypted";
    if (StartsWithIgnoreCase(entry.Name, "_xmlsignatures/") ||
        StartsWithIgnoreCase(entry.Name, "/_xmlsignatures/"))
      return "the workbook is digitally signed, and changing it would break the signature";
  }
  if (strict) return "the workbook is saved as Strict Open XML, which this program can not write";
  return {};
}

}  // namespace

void AttachPackageSource(TXLSWorkbook& book, TZipReader zip, const std::string& workbookPart,
                         const std::vector<std::string>& sheetRelationshipIds) {
  auto source = std::make_unique<TXlsxPackageSource>(std::move(zip));
  source->WorkbookPart = workbookPart;
  const TOpcReader opc(source->Zip);
  source->WorkbookXml = source->Zip.Read(*opc.FindPart(workbookPart));
  TWorkbookScan scan(*source);
  ScanXmlSpans(source->WorkbookXml, workbookPart, scan);
  // With no calcPr and none of the elements calcPr follows seen at depth 2, the insertion point
  // falls back to the sheet list's content end.
  if (!source->HasCalcPr && source->CalcPrInsert == 0)
    source->CalcPrInsert = source->SheetsContentEnd;
  // Sheets whose id matches no relationship keep an empty PartName and Worksheet false.
  for (const TOpcRelationship& r : opc.Relationships(workbookPart))
    for (TPackageSheet& sheet : source->Sheets)
      if (sheet.RelationshipId == r.Id) {
        sheet.PartName = r.Target;
        sheet.Worksheet = ooxml::IsRelationshipType(r.Type, "worksheet");
      }
  source->Blocker = Blocker(*source, scan.Strict());
  // The reader made one worksheet per worksheet element with a part, in order.
  int next = 0;
  // Each model sheet's search starts after the last match, which keeps the order and passes over
  // chart and dialog sheets. For example, ids rId1, rId3 against sheets rId1, rId2 (chart), rId3
  // give indexes 0 and 2. An unmatched model sheet gets no PackageSheet.
  for (int i = 0; i < book.SheetCount() && size_t(i) < sheetRelationshipIds.size(); ++i) {
    for (int k = next; k < int(source->Sheets.size()); ++k)
      if (source->Sheets[size_t(k)].RelationshipId == sheetRelationshipIds[size_t(i)]) {
        book.Sheet(i).PackageSheet = std::make_unique<TXlsxSheetSource>(k);
        next = k + 1;
        break;
      }
  }
  book.SetPackageState(std::move(source));
}

// Null when the workbook holds no package state, or holds one of another kind.
TXlsxPackageSource* PackageSourceOf(const TXLSWorkbook& book) {
  return dynamic_cast<TXlsxPackageSource*>(book.PackageState());
}

const TXlsxSheetSource* PackageSheetOf(const TXLSWorksheet& sheet) {
  return dynamic_cast<const TXlsxSheetSource*>(sheet.PackageSheet.get());
}

}  // namespace workbook
