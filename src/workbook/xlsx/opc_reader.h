#pragma once
// The package layer of an xlsx file being read (Open Packaging Conventions):
// the content types of [Content_Types].xml, the relationships of a part with
// their targets resolved to part names, and the ZIP entry of a part. Part
// names carry no leading "/" ("xl/workbook.xml") and are matched without
// regard to ASCII letter case, as OPC compares them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/xlsx/opc_package.h"
#include "workbook/zip/zip_reader.h"

namespace workbook {

class TOpcReader {
 public:
  // Reads [Content_Types].xml; without it the archive is no package and
  // "Can not find file [Content_Types].xml in ZIP" is raised.
  explicit TOpcReader(const TZipReader& zip);

  const TZipReader& Zip() const { return FZip; }
  // Content type of a part: its Override, else the Default of its extension,
  // else an empty text.
  std::string ContentType(std::string_view partName) const;
  // Relationships whose source is partName ("" for the package), in file
  // order, with internal targets resolved to part names (Target); external
  // ones are left out. A source without relationships part has none.
  std::vector<TOpcRelationship> Relationships(std::string_view partName) const;
  // The entry of a part, or nullptr.
  const TZipEntry* FindPart(std::string_view partName) const;

 private:
  const TZipReader& FZip;
  std::map<std::string, std::string> FOverrides;  // lower-case part name -> type
  std::map<std::string, std::string> FDefaults;   // lower-case extension -> type
};

// Part name of target as seen from the part source: relative to the
// source's folder unless it starts with "/", percent escapes decoded, "." and
// ".." segments resolved (never above the package root).
std::string ResolvePartName(std::string_view source, std::string_view target);

}  // namespace workbook
