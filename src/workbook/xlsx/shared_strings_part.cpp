#include "workbook/xlsx/shared_strings_part.h"

#include "workbook/xlsx/ooxml_names.h"

namespace workbook {
namespace {

bool IsEdgeSpace(char16_t c) {
  return c == u' ' || c == u'\r' || c == u'\n';
}

}  // namespace

void WriteSharedStrings(XmlWriter& xml, const TXc12DataSST& sst) {
  xml.Declaration();
  xml.Start("sst");
  xml.Attribute("xmlns", ooxml::kNsMain);
  xml.Attribute("count", static_cast<int64_t>(sst.Count()));
  xml.CloseStart();
  for (uint32_t i = 0; i < sst.Count(); ++i) {
    xml.Start("si");
    xml.CloseStart();
    const TSSTText text = sst.Text(i);
    xml.Start("t");
    if (text.Length == 0) {
      xml.CloseEmpty();
    } else {
      if (IsEdgeSpace(text.At(0)) || IsEdgeSpace(text.At(text.Length - 1)))
        xml.Attribute("xml:space", "preserve");
      xml.CloseStartInline();
      if (text.Wide)
        xml.TextUtf16(text.Data, text.Length);
      else
        xml.TextLatin1(text.Data, text.Length);
      xml.End("t");
    }
    xml.End("si");
  }
  xml.End("sst");
}

}  // namespace workbook
