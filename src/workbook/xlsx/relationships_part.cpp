/*
 * Serializes a relationships part as an XML declaration, a Relationships root in the
 * package-relationships namespace, and one empty Relationship element per entry in vector order.
 */
#include "workbook/xlsx/relationships_part.h"

#include "workbook/xlsx/ooxml_names.h"

namespace workbook {

void WriteRelationships(TXmlWriter& xml, const std::vector<TOpcRelationship>& relationships) {
  xml.Declaration();
  xml.Start("Relationships");
  xml.Attribute("xmlns", ooxml::kNsPackageRelationships);
  xml.CloseStart();
  for (const TOpcRelationship& r : relationships) {
    xml.Start("Relationship");
    xml.Attribute("Id", r.Id);
    xml.Attribute("Type", r.Type);
    xml.Attribute("Target", r.Target);
    xml.CloseEmpty();
  }
  xml.End("Relationships");
}

}  // namespace workbook
