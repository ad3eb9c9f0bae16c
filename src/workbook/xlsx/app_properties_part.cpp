/*
 * Emits the extended-properties XML in a single pass. Each Start is followed by its attributes and
 * then CloseStart, and elements are closed with End in reverse order of opening. The sheet count
 * appears twice: as the Worksheets heading value and as the size of the titles vector.
 */
#include "workbook/xlsx/app_properties_part.h"

#include "workbook/xlsx/ooxml_names.h"

namespace workbook {

void WriteAppProperties(TXmlWriter& xml, const TXLSWorkbook& workbook) {
  xml.Declaration();
  xml.Start("Properties");
  xml.Attribute("xmlns", ooxml::kNsExtendedProperties);
  xml.Attribute("xmlns:vt", ooxml::kNsVariantTypes);
  xml.CloseStart();

  xml.Start("HeadingPairs");
  xml.CloseStart();
  xml.Start("vt:vector");
  // Size 2 covers the heading string and the variant holding its count.
  xml.Attribute("size", 2);
  xml.Attribute("baseType", "variant");
  xml.CloseStart();
  xml.Start("vt:variant");
  xml.CloseStart();
  xml.TextElement("vt:lpstr", std::string_view("Worksheets"));
  xml.End("vt:variant");
  xml.Start("vt:variant");
  xml.CloseStart();
  xml.TextElementRaw("vt:i4", std::to_string(workbook.SheetCount()));
  xml.End("vt:variant");
  xml.End("vt:vector");
  xml.End("HeadingPairs");

  xml.Start("TitlesOfParts");
  xml.CloseStart();
  xml.Start("vt:vector");
  // This size has to equal the number of lpstr elements the loop writes, one per sheet.
  xml.Attribute("size", workbook.SheetCount());
  xml.Attribute("baseType", "lpstr");
  xml.CloseStart();
  for (int i = 0; i < workbook.SheetCount(); ++i)
    xml.TextElement("vt:lpstr", std::u16string_view(workbook.Sheet(i).Name()));
  xml.End("vt:vector");
  xml.End("TitlesOfParts");

  xml.TextElement("Application", std::string_view("Microsoft Excel"));
  xml.TextElement("AppVersion", std::string_view("12.000"));
  xml.End("Properties");
}

}  // namespace workbook
