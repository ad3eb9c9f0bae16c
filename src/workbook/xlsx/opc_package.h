#pragma once
// Parts and relationships of an OPC package as the xlsx writer registers
// them: the part list in registration order (the order of the Override
// entries) and, per source part, its relationships with ids rId1, rId2, ...
// in creation order. Targets are kept relative to the source part's folder.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

struct TOpcPart {
  std::string Name;  // without leading "/": "xl/workbook.xml"
  std::string ContentType;
};

struct TOpcRelationship {
  std::string Id;
  std::string Type;
  std::string Target;  // relative to the source part's folder
};

class TOpcPackage {
 public:
  void AddPart(std::string name, std::string_view contentType);
  // Relationship from source ("" for the package) to the part target; a
  // relationship the source already has to that target is returned as it is.
  std::string AddRelationship(const std::string& source, const std::string& target,
                              std::string_view type);

  const std::vector<TOpcPart>& Parts() const { return FParts; }
  const std::vector<TOpcRelationship>& Relationships(const std::string& source) const;
  // "_rels/.rels" for the package, "xl/_rels/workbook.xml.rels" for xl/workbook.xml.
  static std::string RelationshipsPartName(const std::string& source);

 private:
  std::vector<TOpcPart> FParts;
  std::map<std::string, std::vector<TOpcRelationship>> FRelationships;
};

}  // namespace workbook
