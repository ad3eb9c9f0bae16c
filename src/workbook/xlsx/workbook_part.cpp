/*
 * Writes xl/workbook.xml from a workbook's settings and sheets, in the element order SpreadsheetML
 * requires: fileVersion, workbookPr, bookViews, sheets, definedNames, calcPr. WriteWorkbookPart
 * drives the output and calls WriteView once per stored view. After the sheet list it calls
 * WriteFilterNames, which uses each sheet's position as localSheetId. The caller supplies one
 * relationship id per sheet, in sheet order.
 */
#include "workbook/xlsx/workbook_part.h"

#include <string>

#include "workbook/model/cell_reference.h"
#include "workbook/xlsx/ooxml_names.h"

namespace workbook {
namespace {

void WriteView(TXmlWriter& xml, const TXLSWorkbookView& view) {
  xml.Start("workbookView");
  xml.Attribute("xWindow", view.XWindow);
  xml.Attribute("yWindow", view.YWindow);
  xml.Attribute("windowWidth", view.WindowWidth);
  xml.Attribute("windowHeight", view.WindowHeight);
  // Attributes equal to the schema defaults (tabRatio 600, firstSheet 0, activeTab 0) are left
  // out, while the window position and size are always written.
  if (view.TabRatio != 600) xml.Attribute("tabRatio", view.TabRatio);
  if (view.FirstSheet != 0) xml.Attribute("firstSheet", view.FirstSheet);
  if (view.ActiveTab != 0) xml.Attribute("activeTab", view.ActiveTab);
  xml.CloseEmpty();
}

// The hidden name of each sheet's autofilter range, as spreadsheet programs
// keep it: _xlnm._FilterDatabase local to the sheet.
void WriteFilterNames(TXmlWriter& xml, const TXLSWorkbook& workbook) {
  // definedNames is opened only at the first sheet that has an autofilter, so a workbook without
  // filters gets no empty element.
  bool any = false;
  for (int i = 0; i < workbook.SheetCount(); ++i) {
    const TXLSWorksheet& sheet = workbook.Sheet(i);
    const TXLSDimension& range = sheet.AutoFilter;
    if (range.IsEmpty()) continue;
    if (!any) {
      xml.Start("definedNames");
      xml.CloseStart();
      any = true;
    }
    // The sheet name is quoted with each apostrophe doubled: a sheet named Bob's with a filter
    // over the first three columns and ten rows gives 'Bob''s'!$A$1:$C$10.
    std::u16string name = u"'";
    for (char16_t c : sheet.Name()) {
      if (c == u'\'') name += c;
      name += c;
    }
    name += u"'!";
    auto absolute = [](int col, int row) {
      char letters[8];
      return "$" + std::string(letters, ColumnLetters(col, letters)) + "$" +
             std::to_string(row + 1);
    };
    std::string ref = absolute(range.FirstCol, range.FirstRow);
    // A one-cell range is written as a single reference, $B$2, and not as $B$2:$B$2.
    if (range.LastCol != range.FirstCol || range.LastRow != range.FirstRow) {
      ref += ':';
      ref += absolute(range.LastCol, range.LastRow);
    }
    name.append(ref.begin(), ref.end());
    xml.Start("definedName");
    xml.Attribute("name", "_xlnm._FilterDatabase");
    // localSheetId is the sheet's zero-based position, the same index the sheets loop uses, so the
    // name stays bound to its own sheet.
    xml.Attribute("localSheetId", i);
    xml.Attribute("hidden", 1);
    xml.CloseStartInline();
    xml.Text(std::u16string_view(name));
    xml.End("definedName");
  }
  if (any) xml.End("definedNames");
}

}  // namespace

void WriteWorkbookPart(TXmlWriter& xml, const TXLSWorkbook& workbook,
                       const std::vector<std::string>& sheetRelationshipIds) {
  const TXLSWorkbookSettings& settings = workbook.Settings();
  xml.Declaration();
  xml.Start("workbook");
  xml.Attribute("xmlns", ooxml::kNsMain);
  xml.Attribute("xmlns:r", ooxml::kNsRelationships);
  xml.CloseStart();

  xml.Start("fileVersion");
  xml.Attribute("appName", settings.AppName);
  xml.Attribute("lastEdited", settings.LastEdited);
  xml.Attribute("lowestEdited", settings.LowestEdited);
  xml.Attribute("rupBuild", settings.RupBuild);
  xml.CloseEmpty();

  xml.Start("workbookPr");
  // date1904 is written only when set, because its absence already means the 1900 date system.
  if (settings.Date1904) xml.Attribute("date1904", 1);
  xml.Attribute("defaultThemeVersion", settings.DefaultThemeVersion);
  xml.CloseEmpty();

  if (!settings.Views.empty()) {
    xml.Start("bookViews");
    xml.CloseStart();
    for (const TXLSWorkbookView& view : settings.Views) WriteView(xml, view);
    xml.End("bookViews");
  }

  if (workbook.SheetCount() > 0) {
    xml.Start("sheets");
    xml.CloseStart();
    for (int i = 0; i < workbook.SheetCount(); ++i) {
      const TXLSWorksheet& sheet = workbook.Sheet(i);
      xml.Start("sheet");
      xml.Attribute("name", std::u16string_view(sheet.Name()));
      xml.Attribute("sheetId", i + 1);
      if (sheet.State == TSheetState::Hidden) xml.Attribute("state", "hidden");
      if (sheet.State == TSheetState::VeryHidden) xml.Attribute("state", "veryHidden");
      // at() throws std::out_of_range when fewer ids than sheets are given.
      xml.Attribute("r:id", sheetRelationshipIds.at(i));
      xml.CloseEmpty();
    }
    xml.End("sheets");
    WriteFilterNames(xml, workbook);
  }

  xml.Start("calcPr");
  xml.Attribute("calcId", settings.CalcId);
  xml.CloseEmpty();
  xml.End("workbook");
}

}  // namespace workbook
