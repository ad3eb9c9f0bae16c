/*
 * Records the parts and relationships that PlanPackage builds, so that the content types and .rels
 * parts can be written from them afterwards. FolderOf supplies the folder against which targets
 * are made relative and from which .rels names are formed.
 */
#include "workbook/xlsx/opc_package.h"

namespace workbook {
namespace {

std::string FolderOf(const std::string& part) {
  const size_t slash = part.find_last_of('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

}  // namespace

void TOpcPackage::AddPart(std::string name, std::string_view contentType) {
  FParts.push_back({std::move(name), std::string(contentType)});
}

std::string TOpcPackage::AddRelationship(const std::string& source, const std::string& target,
                                         std::string_view type) {
  const std::string folder = FolderOf(source);
  // From source xl/workbook.xml, target xl/worksheets/sheet1.xml is kept as worksheets/sheet1.xml;
  // from the package, whose folder is "", targets stay whole.
  const std::string relative =
      target.compare(0, folder.size(), folder) == 0 ? target.substr(folder.size()) : target;
  std::vector<TOpcRelationship>& list = FRelationships[source];
  // Duplicates are found by target alone, whatever their type. The id is the list size plus one,
  // so the third new relationship of a source gets rId3.
  for (const TOpcRelationship& r : list)
    if (r.Target == relative) return r.Id;
  list.push_back({"rId" + std::to_string(list.size() + 1), std::string(type), relative});
  return list.back().Id;
}

const std::vector<TOpcRelationship>& TOpcPackage::Relationships(const std::string& source) const {
  static const std::vector<TOpcRelationship> none;
  const auto it = FRelationships.find(source);
  return it == FRelationships.end() ? none : it->second;
}

std::string TOpcPackage::RelationshipsPartName(const std::string& source) {
  const std::string folder = FolderOf(source);
  return folder + "_rels/" + source.substr(folder.size()) + ".rels";
}

}  // namespace workbook
