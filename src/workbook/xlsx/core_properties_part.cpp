/*
 * Formats UTC times as W3CDTF text and writes core.xml by hand as raw markup. Only the creator and
 * last-modifier values go through Text; the time stamps are built here and written raw.
 */
#include "workbook/xlsx/core_properties_part.h"

#include <cstdio>

namespace workbook {

std::string W3cdtfTime(std::time_t time) {
  std::tm utc{};
  // gmtime_r is the POSIX call and fills in UTC fields, which matches the Z suffix.
  gmtime_r(&time, &utc);
  char text[40];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 give 2024-05.
  std::snprintf(text, sizeof text, "%d-%.2d-%.2dT%.2d:%.2d:%.2dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

void WriteCoreProperties(TXmlWriter& xml, const TXLSDocumentProperties& properties) {
  // Lines are separated by a bare carriage return, and no XML declaration comes before the root.
  xml.Raw(
      "<cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r"
      "  <dc:creator>");
  xml.Text(properties.Creator);
  xml.Raw("</dc:creator>\r  <cp:lastModifiedBy>");
  xml.Text(properties.LastModifiedBy);
  xml.Raw("</cp:lastModifiedBy>\r  <dcterms:created xsi:type=\"dcterms:W3CDTF\">");
  xml.Raw(W3cdtfTime(properties.Created));
  xml.Raw("</dcterms:created>\r  <dcterms:modified xsi:type=\"dcterms:W3CDTF\">");
  xml.Raw(W3cdtfTime(properties.Modified));
  xml.Raw("</dcterms:modified>\r</cp:coreProperties>");
}

}  // namespace workbook
