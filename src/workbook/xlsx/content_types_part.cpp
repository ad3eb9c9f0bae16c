/*
 * Writes the content-type map inside one Types root: each kDefaults entry becomes an empty Default
 * element, then each package part, in the order the package lists them, becomes an Override.
 */
#include "workbook/xlsx/content_types_part.h"

#include "workbook/xlsx/ooxml_names.h"

namespace workbook {
namespace {

struct TDefault {
  const char* Extension;
  std::string_view ContentType;
};

// Extensions are given without a dot; a part whose extension is listed here still gets its own
// Override below.
constexpr TDefault kDefaults[] = {
    {"rels", ooxml::kCtRelationships},
    {"xml", "application/xml"},
    {"vml", "application/vnd.openxmlformats-officedocument.vmlDrawing"},
    {"bin", "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"wmf", "image/x-wmf"},
    {"emf", "image/x-emf"},
};

}  // namespace

void WriteContentTypes(TXmlWriter& xml, const TOpcPackage& package) {
  xml.Declaration();
  xml.Start("Types");
  xml.Attribute("xmlns", ooxml::kNsContentTypes);
  xml.CloseStart();
  for (const TDefault& d : kDefaults) {
    xml.Start("Default");
    xml.Attribute("Extension", d.Extension);
    xml.Attribute("ContentType", d.ContentType);
    xml.CloseEmpty();
  }
  for (const TOpcPart& part : package.Parts()) {
    xml.Start("Override");
    // Part names are held without the leading slash that a PartName value needs.
    xml.Attribute("PartName", "/" + part.Name);
    xml.Attribute("ContentType", part.ContentType);
    xml.CloseEmpty();
  }
  xml.End("Types");
}

}  // namespace workbook
