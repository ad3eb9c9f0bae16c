#include "workbook/xlsx/shared_strings_part.h"

#include "workbook/xlsx/ooxml_names.h"

namespace workbook {
namespace {

bool IsEdgeSpace(char16_t c) {
  return c == u' ' || c == u'\r' || c == u'\n';
}

}  // namespace

void WriteSharedStrings(TXmlWriter& xml, const TXc12DataSST& sst) {
  xml.Declaration();
  xml.Start("sst");
  xml.Attribute("xmlns", ooxml::kNsMain);
  xml.Attribute("count", static_cast<int64_t>(sst.Count()));
  xml.CloseStart();
  // Each entry as "<si>", "<t>" with its text and the end tags on their lines
  // (the writer's text rules), put out in whole pieces.
  for (uint32_t i = 0; i < sst.Count(); ++i) {
    const TSSTText text = sst.Text(i);
    if (text.Length == 0) {
      xml.Put("<si>\r<t/>\r</si>\r");
      continue;
    }
    if (IsEdgeSpace(text.At(0)) || IsEdgeSpace(text.At(text.Length - 1)))
      xml.Put("<si>\r<t xml:space=\"preserve\" >");
    else
      xml.Put("<si>\r<t>");
    if (text.Wide)
      xml.TextUtf16(text.Data, text.Length);
    else
      xml.TextLatin1(text.Data, text.Length);
    xml.Put("</t>\r</si>\r");
  }
  xml.End("sst");
}

}  // namespace workbook
