/*
 * Reads the package layer of an xlsx archive. The constructor parses [Content_Types].xml once into
 * lower-cased override and default maps, and ContentType answers from those maps. Relationships
 * parses a part's .rels entry on each call and resolves every internal target through
 * ResolvePartName. Both XML parts are read by small TXmlHandler subclasses that only look at start
 * elements and append into containers owned by the caller.
 */
#include "workbook/xlsx/opc_reader.h"

#include <cctype>

#include "workbook/base/text_util.h"
#include "workbook/xlsx/xml_reader.h"

namespace workbook {
namespace {

// Removes every leading slash, not just one, so "//xl/a.xml" and "xl/a.xml" give the same key.
std::string StripSlash(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return std::string(name);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a '%' followed by two hex digits is decoded, e.g. "%20" becomes a space; a lone '%', or
    // one before non-hex characters, is copied unchanged.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexValue(s[i + 1]);
      const int lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

class TContentTypesHandler : public TXmlHandler {
 public:
  TContentTypesHandler(std::map<std::string, std::string>& overrides,
                       std::map<std::string, std::string>& defaults)
      : FOverrides(overrides), FDefaults(defaults) {}

  void StartElement(std::string_view, std::string_view local,
                    const TXmlAttributes& attributes) override {
    const char* type = attributes.Find("ContentType");
    if (!type) return;
    if (local == "Override") {
      // Keys are decoded, slash-stripped and lower-cased so that they match the form ContentType
      // looks up. map::emplace keeps the first entry when a name repeats.
      if (const char* part = attributes.Find("PartName"))
        FOverrides.emplace(AsciiLower(StripSlash(PercentDecode(part))), type);
    } else if (local == "Default") {
      if (const char* extension = attributes.Find("Extension"))
        FDefaults.emplace(AsciiLower(extension), type);
    }
  }
  void EndElement(std::string_view, std::string_view) override {}

 private:
  std::map<std::string, std::string>& FOverrides;
  std::map<std::string, std::string>& FDefaults;
};

class TRelationshipsHandler : public TXmlHandler {
 public:
  TRelationshipsHandler(std::string source, std::vector<TOpcRelationship>& out)
      : FSource(std::move(source)), FOut(out) {}

  void StartElement(std::string_view, std::string_view local,
                    const TXmlAttributes& attributes) override {
    if (local != "Relationship") return;
    const char* id = attributes.Find("Id");
    const char* type = attributes.Find("Type");
    const char* target = attributes.Find("Target");
    const char* mode = attributes.Find("TargetMode");
    // Entries missing Id, Type or Target are skipped, as are External ones, whose Target is a URI
    // rather than a part.
    if (!id || !type || !target || (mode && std::string_view(mode) == "External")) return;
    FOut.push_back({id, type, ResolvePartName(FSource, target)});
  }
  void EndElement(std::string_view, std::string_view) override {}

 private:
  std::string FSource;
  std::vector<TOpcRelationship>& FOut;
};

}  // namespace

std::string ResolvePartName(std::string_view source, std::string_view target) {
  const size_t fragment = target.find('#');
  // The fragment is removed and backslashes become forward slashes before joining. From
  // xl/workbook.xml, "../docProps/app.xml" becomes xl/../docProps/app.xml and then
  // docProps/app.xml.
  if (fragment != std::string_view::npos) target = target.substr(0, fragment);
  std::string path = PercentDecode(target);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || path.front() != '/') {
    const size_t slash = source.rfind('/');
    const std::string folder =
        slash == std::string_view::npos ? std::string() : std::string(source.substr(0, slash + 1));
    path = folder + path;
  }
  std::vector<std::string> segments;
  size_t start = 0;
  // The <= bound lets the last segment, the one after the final slash, be read. Empty and "."
  // segments vanish, and a ".." with nothing left to pop is dropped.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& s : segments) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

TOpcReader::TOpcReader(const TZipReader& zip) : FZip(zip) {
  TContentTypesHandler handler(FOverrides, FDefaults);
  ParseXmlEntry(zip, zip.Get("[Content_Types].xml"), handler);
}

std::string TOpcReader::ContentType(std::string_view partName) const {
  const std::string key = AsciiLower(StripSlash(partName));
  if (auto it = FOverrides.find(key); it != FOverrides.end()) return it->second;
  const size_t slash = key.rfind('/');
  const size_t dot = key.rfind('.');
  // The extension must come after the last slash, so "xl/a.b/c" has no extension and falls through
  // to the empty result.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    if (auto it = FDefaults.find(key.substr(dot + 1)); it != FDefaults.end()) return it->second;
  return {};
}

std::vector<TOpcRelationship> TOpcReader::Relationships(std::string_view partName) const {
  std::vector<TOpcRelationship> out;
  const std::string source = StripSlash(partName);
  const std::string relsName = TOpcPackage::RelationshipsPartName(source);
  const TZipEntry* entry = FindPart(relsName);
  if (!entry) return out;
  TRelationshipsHandler handler(source, out);
  ParseXmlEntry(FZip, *entry, handler);
  return out;
}

const TZipEntry* TOpcReader::FindPart(std::string_view partName) const {
  const std::string name = StripSlash(partName);
  // A name that is empty after stripping never matches, so "" or "/" returns nullptr.
  if (name.empty()) return nullptr;
  if (const TZipEntry* entry = FZip.Find(name)) return entry;
  // Some writers store names with a leading slash.
  return FZip.Find("/" + name);
}

}  // namespace workbook
