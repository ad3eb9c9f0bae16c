/*
 * Builds the bytes of the two property-set streams from fixed values. A TSection gathers
 * properties as an id plus a closure that writes the typed value, and Build lays the section out
 * as its size and count, a table of ids and offsets, and the values padded to 4 bytes.
 * PropertySetStream then puts the sections behind a stream header that gives each format
 * identifier the offset of its section. The two public builders only choose which properties each
 * section holds and in what order.
 */
#include "workbook/xls/property_sets.h"

#include <array>
#include <functional>

#include "workbook/base/little_endian.h"

namespace workbook {
namespace {

using TGuid = std::array<uint8_t, 16>;

// Format identifiers of the sections, in their on-disk byte order.
constexpr TGuid kFmtidSummary = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
constexpr TGuid kFmtidDocSummary = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                    0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};
constexpr TGuid kFmtidUserDefined = {0x05, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                     0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

// Property types.
enum : uint16_t {
  vtI2 = 0x0002,
  vtI4 = 0x0003,
  vtBool = 0x000B,
  vtVariant = 0x000C,
  vtLpstr = 0x001E,
  vtFiletime = 0x0040,
  vtBlob = 0x0041,
  vtVector = 0x1000,
};

constexpr uint16_t kCodePage = 1252;
// 2013-03-19 16:38:19 UTC as FILETIME.
constexpr uint64_t kCreationTime = 0x01CE24C02990CF80ull;
constexpr uint32_t kAppVersion = 0x0008106A;
// Windows, version 6.1.
constexpr uint32_t kSystemIdentifier = 0x00020106;
constexpr char16_t kDocumentGuid[] = u"{5E3A9C17-2B84-4D6F-A1C9-7F0E62B4D835}";

// Adds zero bytes until the size is a multiple of 4 and adds nothing when it already is.
void Pad4(std::vector<uint8_t>& v) {
  while (v.size() % 4) v.push_back(0);
}

// The count includes the terminator: "Sheet1" gives count 7, then 6 bytes and a NUL, padded to 8,
// so 12 bytes in all.
void PutLpstr(std::vector<uint8_t>& v, const std::string& text) {
  le::Put32(v, uint32_t(text.size() + 1));
  le::PutBytes(v, text.data(), text.size());
  v.push_back(0);
  Pad4(v);
}

// One section: properties in the order given, each a typed value padded to 4 bytes.
class TSection {
 public:
  void Add(uint32_t id, std::function<void(std::vector<uint8_t>&)> value) {
    FProperties.push_back({id, std::move(value)});
  }
  void AddI2(uint32_t id, int16_t v) {
    // The 16-bit type and the 16-bit zero make the same four bytes as a 32-bit type, and the value
    // is padded to 8 bytes.
    Add(id, [v](auto& out) {
      le::Put16(out, vtI2);
      le::Put16(out, 0);
      le::Put16(out, uint16_t(v));
      le::Put16(out, 0);
    });
  }
  void AddI4(uint32_t id, uint32_t v) {
    Add(id, [v](auto& out) {
      le::Put32(out, vtI4);
      le::Put32(out, v);
    });
  }
  void AddBool(uint32_t id, bool v) {
    Add(id, [v](auto& out) {
      le::Put32(out, vtBool);
      // True is stored as 0xFFFF and false as 0, then padded to 4 bytes.
      le::Put16(out, v ? 0xFFFF : 0);
      le::Put16(out, 0);
    });
  }
  void AddLpstr(uint32_t id, std::string text) {
    Add(id, [text](auto& out) {
      le::Put32(out, vtLpstr);
      PutLpstr(out, text);
    });
  }

  std::vector<uint8_t> Build() const {
    // Offsets in the table are relative to the section start, and the values begin right after the
    // 8-byte header and 8 bytes per property; with 6 properties the first value sits at 56.
    const uint32_t tableSize = 8 + 8 * uint32_t(FProperties.size());
    std::vector<uint8_t> values;
    std::vector<uint8_t> table;
    for (const auto& p : FProperties) {
      le::Put32(table, p.Id);
      // Each offset is taken before that value is written, so it points at where the value begins
      // in the section.
      le::Put32(table, tableSize + uint32_t(values.size()));
      p.Write(values);
      Pad4(values);
    }
    std::vector<uint8_t> out;
    // The section size counts the header, the table and all padded values.
    le::Put32(out, tableSize + uint32_t(values.size()));
    le::Put32(out, uint32_t(FProperties.size()));
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), values.begin(), values.end());
    return out;
  }

 private:
  struct TProperty {
    uint32_t Id;
    std::function<void(std::vector<uint8_t>&)> Write;
  };
  std::vector<TProperty> FProperties;
};

// Sections are laid out in the order given, right after the header and the table of format
// identifiers.
std::vector<uint8_t> PropertySetStream(
    const std::vector<std::pair<TGuid, std::vector<uint8_t>>>& sections) {
  std::vector<uint8_t> out;
  le::Put16(out, 0xFFFE);  // byte order
  le::Put16(out, 0);       // version
  le::Put32(out, kSystemIdentifier);
  out.insert(out.end(), 16, 0);  // CLSID
  le::Put32(out, uint32_t(sections.size()));
  // The header is 28 bytes (2 + 2 + 4 + 16 + 4) and each section entry is 20 (a 16-byte identifier
  // and a 4-byte offset), so a single section starts at 48 and two sections start at 68 and 68
  // plus the first's size.
  uint32_t offset = uint32_t(out.size() + 20 * sections.size());
  for (const auto& [fmtid, body] : sections) {
    le::PutBytes(out, fmtid.data(), 16);
    le::Put32(out, offset);
    offset += uint32_t(body.size());
  }
  for (const auto& section : sections)
    out.insert(out.end(), section.second.begin(), section.second.end());
  return out;
}

}  // namespace

std::vector<uint8_t> BuildSummaryInformation() {
  TSection s;
  s.AddI2(0x01, int16_t(kCodePage));
  s.AddLpstr(0x04, std::string(12, ' '));  // author
  s.AddLpstr(0x08, std::string(12, ' '));  // last author
  s.AddLpstr(0x12, "Microsoft Excel");     // application name
  s.Add(0x0C, [](auto& out) {              // creation time
    le::Put32(out, vtFiletime);
    le::Put64(out, kCreationTime);
  });
  s.AddI4(0x13, 0);  // security
  return PropertySetStream({{kFmtidSummary, s.Build()}});
}

std::vector<uint8_t> BuildDocumentSummaryInformation() {
  TSection doc;
  doc.AddI2(0x01, int16_t(kCodePage));
  doc.AddLpstr(0x0F, "Microsoft Corporation");  // company
  doc.AddBool(0x0B, false);                     // scale
  doc.AddBool(0x10, false);                     // links up to date
  doc.AddBool(0x13, false);                     // shared document
  doc.AddBool(0x16, false);                     // hyperlinks changed
  doc.AddI4(0x17, kAppVersion);
  doc.Add(0x0C, [](auto& out) {  // heading pairs: "Worksheets", 1
    le::Put32(out, vtVector | vtVariant);
    le::Put32(out, 2);
    le::Put32(out, vtLpstr);
    PutLpstr(out, "Worksheets");
    le::Put32(out, vtI4);
    le::Put32(out, 1);
  });
  doc.Add(0x0D, [](auto& out) {  // titles of parts
    le::Put32(out, vtVector | vtLpstr);
    le::Put32(out, 1);
    PutLpstr(out, "Sheet1");
  });

  TSection user;
  // Property 0 is the dictionary and has no type word: a count of 1, then id 2 with its name's
  // length including the NUL, the name and the NUL; Build pads the rest.
  user.Add(0x00, [](auto& out) {  // dictionary: property 2 is "_PID_GUID"
    le::Put32(out, 1);
    le::Put32(out, 2);
    const std::string name = "_PID_GUID";
    le::Put32(out, uint32_t(name.size() + 1));
    le::PutBytes(out, name.data(), name.size());
    out.push_back(0);
  });
  user.AddI2(0x01, int16_t(kCodePage));
  // The blob length counts bytes: two per UTF-16 unit plus two for the terminator.
  user.Add(0x02, [](auto& out) {  // the document GUID in braces, UTF-16 with terminator
    le::Put32(out, vtBlob);
    const std::u16string guid = kDocumentGuid;
    le::Put32(out, uint32_t((guid.size() + 1) * 2));
    for (char16_t c : guid) le::Put16(out, c);
    le::Put16(out, 0);
  });
  // The user-defined section follows the document summary section in the same stream.
  return PropertySetStream({{kFmtidDocSummary, doc.Build()}, {kFmtidUserDefined, user.Build()}});
}

}  // namespace workbook
