#pragma once
// The xlsx package a workbook was read from, attached to the workbook
// (TXLSWorkbook::PackageState) by the xlsx reader so that the package writer
// can keep what the program did not write: the archive itself, the workbook
// part's text with the places of its sheet list and calculation settings, and
// what in the package can not be written back (an encrypted entry, a digital
// signature, Strict Open XML). Each worksheet read from it carries the part
// it came from (TXLSWorksheet::PackageSheet).
#include <memory>
#include <string>
#include <vector>

#include "workbook/model/biff_state.h"
#include "workbook/zip/zip_reader.h"

namespace workbook {

class TXLSWorkbook;
class TXLSWorksheet;

// One sheet element of the workbook part, in tab order (chart and dialog
// sheets included).
struct TPackageSheet {
  std::string Name;  // UTF-8
  std::string SheetId;
  std::string RelationshipId;
  std::string PartName;  // "" when the relationship is missing
  bool Worksheet = false;
  size_t Begin = 0, End = 0;  // the element in the workbook part's text
};

class TXlsxPackageSource : public TPackageState {
 public:
  explicit TXlsxPackageSource(TZipReader zip) : Zip(std::move(zip)) {}

  TZipReader Zip;
  std::string WorkbookPart;  // "xl/workbook.xml"
  std::string WorkbookXml;
  std::vector<TPackageSheet> Sheets;
  // The sheet list's content lies between these two offsets.
  size_t SheetsContentBegin = 0, SheetsContentEnd = 0;
  std::string SheetPrefix;     // the prefix the sheet list was written with
  bool RootDeclaresR = false;  // the root binds "r" to the relationships namespace
  // The defined names: the list's element (HasDefinedNames), and each
  // _xlnm._FilterDatabase name (a sheet's autofilter range) by its sheet's
  // local id, with the offsets of its content.
  bool HasDefinedNames = false;
  size_t DefinedNamesBegin = 0, DefinedNamesStartEnd = 0, DefinedNamesEnd = 0;
  struct TFilterName {
    int LocalSheetId = -1;
    size_t Begin = 0, End = 0;  // the element
    size_t ContentBegin = 0, ContentEnd = 0;
  };
  std::vector<TFilterName> FilterNames;
  // calcPr's start tag, or where one goes when the part has none.
  bool HasCalcPr = false;
  size_t CalcPrBegin = 0, CalcPrStartEnd = 0;
  size_t CalcPrInsert = 0;
  // Why the package can not be written back; empty when it can.
  std::string Blocker;
};

class TXlsxSheetSource : public TPackageSheetState {
 public:
  explicit TXlsxSheetSource(int index) : Index(index) {}
  int Index;  // into TXlsxPackageSource::Sheets
};

// Builds the source of a package the reader filled book from, ties the
// worksheets to their parts (by relationship id, in sheet order) and attaches
// it to book.
void AttachPackageSource(TXLSWorkbook& book, TZipReader zip, const std::string& workbookPart,
                         const std::vector<std::string>& sheetRelationshipIds);

TXlsxPackageSource* PackageSourceOf(const TXLSWorkbook& book);
const TXlsxSheetSource* PackageSheetOf(const TXLSWorksheet& sheet);

}  // namespace workbook
