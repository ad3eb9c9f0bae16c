/*
 * Writes a workbook back into the package it was read from, copying every entry the program did
 * not change byte for byte. WritePackageUpdate first pairs each model sheet with a package sheet
 * and a mode: copied as is, appended to the old part, or written whole. If nothing needs writing,
 * it copies the archive and patches only the core properties. Otherwise it rebuilds the workbook
 * relationships, splices the workbook part's text, finds the parts no longer reachable and
 * rewrites the content types, collecting every rewritten part by part key. It then writes the old
 * entries in their order and the new sheets last.
 */
#include "workbook/xlsx/package_update.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <set>

#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/cell_reference.h"
#include "workbook/xlsx/ooxml_names.h"
#include "workbook/xlsx/ooxml_read_names.h"
#include "workbook/xlsx/opc_reader.h"
#include "workbook/xlsx/package_source.h"
#include "workbook/xlsx/part_patches.h"
#include "workbook/xlsx/sheet_writer.h"
#include "workbook/xlsx/styles_part.h"
#include "workbook/xlsx/xml_spans.h"
#include "workbook/xlsx/xml_writer.h"
#include "workbook/zip/zip_writer.h"

namespace workbook {
namespace {

constexpr std::string_view kCtPivotCache =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml";

// Part names are compared without leading slashes and in ASCII lower case, so "/xl/Workbook.xml"
// and "xl/workbook.xml" both give the key "xl/workbook.xml".
std::string PartKey(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return AsciiLower(name);
}

// ---- relationships and content types, kept entry for entry ----

struct TRawRelationship {
  std::string Id, Type, Target, TargetMode;
};

// Keeps every Relationship element as written, with missing attributes as empty strings, so the
// list can be written back entry for entry.
class TRawRelationshipsHandler : public TXmlHandler {
 public:
  explicit TRawRelationshipsHandler(std::vector<TRawRelationship>& out) : FOut(out) {}
  void StartElement(std::string_view, std::string_view local, const TXmlAttributes& a) override {
    if (local != "Relationship") return;
    auto get = [&a](std::string_view name) {
      const char* v = a.Find(name);
      return std::string(v ? v : "");
    };
    FOut.push_back({get("Id"), get("Type"), get("Target"), get("TargetMode")});
  }
  void EndElement(std::string_view, std::string_view) override {}

 private:
  std::vector<TRawRelationship>& FOut;
};

std::string RelationshipsText(const std::vector<TRawRelationship>& list) {
  return XmlText([&](TXmlWriter& xml) {
    xml.Declaration();
    xml.Start("Relationships");
    xml.Attribute("xmlns", ooxml::kNsPackageRelationships);
    xml.CloseStart();
    for (const TRawRelationship& r : list) {
      xml.Start("Relationship");
      xml.Attribute("Id", r.Id);
      xml.Attribute("Type", r.Type);
      xml.Attribute("Target", r.Target);
      if (!r.TargetMode.empty()) xml.Attribute("TargetMode", r.TargetMode);
      xml.CloseEmpty();
    }
    xml.End("Relationships");
  });
}

struct TContentTypeEntry {
  bool Default = false;
  std::string Key;  // extension or part name as written
  std::string Type;
};

class TContentTypesHandler : public TXmlHandler {
 public:
  explicit TContentTypesHandler(std::vector<TContentTypeEntry>& out) : FOut(out) {}
  // Elements without ContentType, Defaults without Extension and Overrides without PartName are
  // left out of the list, and so out of the rewritten part.
  void StartElement(std::string_view, std::string_view local, const TXmlAttributes& a) override {
    const char* type = a.Find("ContentType");
    if (!type) return;
    if (local == "Default") {
      if (const char* e = a.Find("Extension")) FOut.push_back({true, e, type});
    } else if (local == "Override") {
      if (const char* p = a.Find("PartName")) FOut.push_back({false, p, type});
    }
  }
  void EndElement(std::string_view, std::string_view) override {}

 private:
  std::vector<TContentTypeEntry>& FOut;
};

std::string ContentTypesText(const std::vector<TContentTypeEntry>& list) {
  return XmlText([&](TXmlWriter& xml) {
    xml.Declaration();
    xml.Start("Types");
    xml.Attribute("xmlns", ooxml::kNsContentTypes);
    xml.CloseStart();
    for (const TContentTypeEntry& e : list) {
      xml.Start(e.Default ? "Default" : "Override");
      xml.Attribute(e.Default ? "Extension" : "PartName", e.Key);
      xml.Attribute("ContentType", e.Type);
      xml.CloseEmpty();
    }
    xml.End("Types");
  });
}

// The reference of a sheet's autofilter range as its _xlnm._FilterDatabase
// name holds it: 'Sheet'!$A$1:$G$7.
std::string FilterReference(const TXLSWorksheet& sheet) {
  // Quotes in the sheet name are doubled, so a sheet named Bob's gives the prefix 'Bob''s'!. Model
  // rows count from 0 and are written from 1, and a range of one cell is written as a single
  // reference with no colon.
  std::string out = "'";
  for (char c : ToUtf8(sheet.Name())) {
    if (c == '\'') out += c;
    out += c;
  }
  out += "'!";
  auto absolute = [](int col, int row) {
    char letters[8];
    return "$" + std::string(letters, ColumnLetters(col, letters)) + "$" + std::to_string(row + 1);
  };
  const TXLSDimension& range = sheet.AutoFilter;
  out += absolute(range.FirstCol, range.FirstRow);
  if (range.LastCol != range.FirstCol || range.LastRow != range.FirstRow)
    out += ":" + absolute(range.LastCol, range.LastRow);
  return out;
}

// ---- the sheets to write ----

enum class TSheetMode { Copy, Append, Whole };

// Copy keeps the old part untouched because the sheet has no changed row; Append rewrites the old
// part's text through AppendedSheetText; Whole writes the part anew. A new sheet is always Whole,
// even when it takes over a gone sheet's part.
struct TOutSheet {
  const TXLSWorksheet* Sheet = nullptr;
  TSheetMode Mode = TSheetMode::Copy;
  int Source = -1;  // index into the package's sheet list, -1 for a new one
  std::string Part, RelationshipId, SheetId;
  std::string Name;  // UTF-8
};

// A part name beside the others: the folder of the package's first
// worksheet, "sheet" and the first free number.
std::string NewSheetPart(const TXlsxPackageSource& source, const std::set<std::string>& taken) {
  // New parts go in the folder of the first worksheet that has a part, else in xl/worksheets/.
  // With sheet1.xml and sheet2.xml in the archive, this returns sheet3.xml; taken keeps a later
  // call from returning a name already handed out but not yet written.
  std::string folder = "xl/worksheets/";
  for (const TPackageSheet& s : source.Sheets)
    if (s.Worksheet && !s.PartName.empty()) {
      folder = s.PartName.substr(0, s.PartName.rfind('/') + 1);
      break;
    }
  for (int n = 1;; ++n) {
    const std::string name = folder + "sheet" + std::to_string(n) + ".xml";
    if (!source.Zip.Find(name) && !taken.count(PartKey(name))) return name;
  }
}

// Target of a relationship from source to part, relative to source's folder.
std::string RelativeTarget(const std::string& source, const std::string& part) {
  // Source xl/workbook.xml and part xl/worksheets/sheet3.xml give worksheets/sheet3.xml; a part
  // outside the source's folder, or any part when source lies at the root, gets an absolute target
  // with a leading slash.
  const std::string folder = source.substr(0, source.rfind('/') + 1);
  if (!folder.empty() && part.compare(0, folder.size(), folder) == 0)
    return part.substr(folder.size());
  return "/" + part;
}

// Every part reachable from the package's relationships; relsOf gives the
// relationships of a part (resolved part names).
std::set<std::string> Reachable(
    const std::function<std::vector<std::string>(const std::string&)>& relsOf) {
  // A depth-first walk from the package relationships (part ""); the set of keys stops cycles and
  // repeats, and the root itself is not in the result.
  std::set<std::string> seen;
  std::vector<std::string> todo = relsOf("");
  while (!todo.empty()) {
    const std::string part = todo.back();
    todo.pop_back();
    if (!seen.insert(PartKey(part)).second) continue;
    for (std::string& next : relsOf(part)) todo.push_back(std::move(next));
  }
  return seen;
}

}  // namespace

void WritePackageUpdate(TZipWriter& zip, const TXLSWorkbook& workbook,
                        const TXlsxPackageSource& source) {
  const TZipReader& old = source.Zip;
  const TOpcReader opc(old);
  const std::string& workbookPart = source.WorkbookPart;
  const std::string workbookRels = TOpcPackage::RelationshipsPartName(workbookPart);

  // Which package sheet each worksheet of the model is.
  std::vector<TOutSheet> out;
  // used marks package sheets already claimed; when two model sheets point at the same package
  // sheet, the second is treated as new and written whole.
  std::vector<bool> used(source.Sheets.size(), false);
  for (int i = 0; i < workbook.SheetCount(); ++i) {
    const TXLSWorksheet& sheet = workbook.Sheet(i);
    TOutSheet o;
    o.Sheet = &sheet;
    o.Name = ToUtf8(sheet.Name());
    const TXlsxSheetSource* from = PackageSheetOf(sheet);
    if (from && from->Index >= 0 && size_t(from->Index) < source.Sheets.size() &&
        !used[size_t(from->Index)]) {
      o.Source = from->Index;
      used[size_t(o.Source)] = true;
      o.Mode = sheet.FirstChangedRow() < 0 ? TSheetMode::Copy : TSheetMode::Append;
    } else {
      o.Mode = TSheetMode::Whole;
    }
    out.push_back(o);
  }
  // A new sheet that has the name of a sheet no longer in the model takes its
  // place in the package: its part, relationship and sheet id.
  for (TOutSheet& o : out) {
    if (o.Source >= 0) continue;
    // Only unclaimed worksheets with a part qualify, with names compared ignoring case; the first
    // match wins.
    for (size_t k = 0; k < source.Sheets.size(); ++k)
      if (!used[k] && source.Sheets[k].Worksheet && !source.Sheets[k].PartName.empty() &&
          SameTextIgnoreCase(FromUtf8(source.Sheets[k].Name), o.Sheet->Name())) {
        o.Source = int(k);
        used[k] = true;
        break;
      }
  }
  // A chart or dialog sheet has no place in the model; a new sheet may not
  // take its name.
  for (const TOutSheet& o : out)
    for (const TPackageSheet& s : source.Sheets)
      if (o.Source < 0 && !s.Worksheet && SameTextIgnoreCase(FromUtf8(s.Name), o.Sheet->Name()))
        throw TWorkbookError("There is allready a sheet with name \"" + s.Name + "\"");
  // A sheet that took over a package sheet keeps that sheet's part, relationship id and sheet id.
  for (TOutSheet& o : out)
    if (o.Source >= 0) {
      const TPackageSheet& s = source.Sheets[size_t(o.Source)];
      o.Part = s.PartName;
      o.RelationshipId = s.RelationshipId;
      o.SheetId = s.SheetId;
    }

  // Writing is needed when any sheet is appended to or written whole, or when a worksheet of the
  // package has no model sheet left; otherwise the archive is copied.
  bool changed = false;
  for (const TOutSheet& o : out) changed = changed || o.Mode != TSheetMode::Copy;
  for (size_t k = 0; k < source.Sheets.size(); ++k)
    changed = changed || (source.Sheets[k].Worksheet && !used[k]);
  if (!changed) {
    std::set<std::string> copied;
    for (const TZipEntry& entry : old.Entries()) {
      // Entries are copied in archive order with their compressed bytes and CRC, and a later entry
      // with the same key is skipped; core properties are replaced only when PatchCore reports a
      // change.
      if (!copied.insert(PartKey(entry.Name)).second) continue;
      std::string core;
      if (opc.ContentType(entry.Name) == ooxml::kCtCoreProperties) {
        core = old.Read(entry);
        if (PatchCore(core, entry.Name, workbook.Properties().Modified)) {
          zip.AddEntry(entry.Name, core);
          continue;
        }
      }
      const std::span<const uint8_t> raw = old.Raw(entry);
      zip.CopyEntry(entry.Name, entry.Flags, entry.Method, entry.Crc, entry.UncompressedSize,
                    raw.data(), raw.size());
    }
    return;
  }

  // Workbook relationships: those of sheets gone and of the calculation chain
  // dropped, the new sheets' added.
  std::vector<TRawRelationship> relationships;
  // A workbook part without a relationships part starts from an empty list.
  if (const TZipEntry* entry = opc.FindPart(workbookRels)) {
    TRawRelationshipsHandler handler(relationships);
    ParseXmlEntry(old, *entry, handler);
  }
  std::set<std::string> goneIds;
  for (size_t k = 0; k < source.Sheets.size(); ++k)
    if (!used[k] && source.Sheets[k].Worksheet) goneIds.insert(source.Sheets[k].RelationshipId);
  // The calculation chain goes, while calcPr below gets fullCalcOnLoad; relationships of chart and
  // dialog sheets stay, because only worksheets are ever counted as gone.
  std::erase_if(relationships, [&](const TRawRelationship& r) {
    return goneIds.count(r.Id) || ooxml::IsRelationshipType(r.Type, "calcChain");
  });
  std::set<std::string> takenParts, takenIds;
  for (const TRawRelationship& r : relationships) takenIds.insert(r.Id);
  // Sheet ids are read with atoi, so a non-numeric id counts as 0; new sheets number on from the
  // largest.
  int maxSheetId = 0;
  for (const TPackageSheet& s : source.Sheets)
    maxSheetId = std::max(maxSheetId, std::atoi(s.SheetId.c_str()));
  std::vector<const TOutSheet*> added;
  for (TOutSheet& o : out) {
    if (o.Source >= 0) continue;
    o.Part = NewSheetPart(source, takenParts);
    takenParts.insert(PartKey(o.Part));
    // Takes the first free rIdN: with rId1 to rId4 in the file and rId2 dropped along with a gone
    // sheet, the first new sheet gets rId2 and the next gets rId5.
    for (int n = 1;; ++n)
      if (!takenIds.count("rId" + std::to_string(n))) {
        o.RelationshipId = "rId" + std::to_string(n);
        break;
      }
    takenIds.insert(o.RelationshipId);
    o.SheetId = std::to_string(++maxSheetId);
    relationships.push_back({o.RelationshipId, std::string(ooxml::kRelWorksheet),
                             RelativeTarget(workbookPart, o.Part), ""});
    added.push_back(&o);
  }

  // The workbook part: the sheet list and the calculation settings.
  const std::string& wb = source.WorkbookXml;
  std::string sheetList;
  std::map<const TOutSheet*, int> localIds;  // position in the written sheet list
  int position = 0;
  // The written list keeps the package's order, dropping gone worksheets but keeping chart and
  // dialog sheets, and new sheets go last. localIds records each model sheet's position in this
  // list, which is the value localSheetId takes in the defined names.
  for (size_t k = 0; k < source.Sheets.size(); ++k) {
    const TPackageSheet& s = source.Sheets[k];
    if (s.Worksheet && !used[k]) continue;
    for (const TOutSheet& o : out)
      if (o.Source == int(k)) localIds[&o] = position;
    ++position;
    std::string element = wb.substr(s.Begin, s.End - s.Begin);
    for (const TOutSheet& o : out)
      if (o.Source == int(k) && o.Name != s.Name) {
        // Renaming touches only the start tag, cut at its first '>', so the element's content and
        // other attributes stay as read.
        const size_t tagEnd = element.find('>') + 1;
        element =
            SetTagAttribute(element.substr(0, tagEnd), "name", o.Name) + element.substr(tagEnd);
      }
    sheetList += element;
  }
  for (const TOutSheet* o : added) {
    localIds[o] = position++;
    // New elements use the prefix the sheet list was written with, and declare r themselves when
    // the root does not bind it.
    sheetList += "<" + source.SheetPrefix + "sheet name=\"" + EscapeXml(o->Name) + "\" sheetId=\"" +
                 o->SheetId + "\" r:id=\"" + o->RelationshipId + "\"";
    if (!source.RootDeclaresR)
      sheetList += " xmlns:r=\"" + std::string(ooxml::kNsRelationships) + "\"";
    sheetList += "/>";
  }
  // Every splice is given in offsets of the workbook text as read, and all of them are applied at
  // once by Apply at the end.
  TTextSplices wbSplices;
  wbSplices.Replace(source.SheetsContentBegin, source.SheetsContentEnd, sheetList);
  // The autofilter ranges of the written sheets, as hidden names local to them.
  std::string newNames;
  // Copied sheets leave their names untouched. A filter name is found by a localSheetId equal to
  // the sheet's position in the written list; an existing one has its content replaced, otherwise
  // a new hidden name is built.
  for (const TOutSheet& o : out) {
    if (o.Mode == TSheetMode::Copy) continue;
    const int local = localIds[&o];
    // Only a sheet written whole has its old filter name removed; an appended sheet without a
    // filter keeps its name.
    if (o.Sheet->AutoFilter.IsEmpty()) {
      // A replaced sheet without a filter leaves no filter name behind.
      for (const TXlsxPackageSource::TFilterName& name : source.FilterNames)
        if (name.LocalSheetId == local && o.Mode == TSheetMode::Whole)
          wbSplices.Replace(name.Begin, name.End, "");
      continue;
    }
    const std::string reference = EscapeXml(FilterReference(*o.Sheet));
    bool found = false;
    for (const TXlsxPackageSource::TFilterName& name : source.FilterNames)
      if (name.LocalSheetId == local) {
        wbSplices.Replace(name.ContentBegin, name.ContentEnd, reference);
        found = true;
        break;
      }
    if (!found)
      newNames += "<" + source.SheetPrefix +
                  "definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" +
                  std::to_string(local) + "\" hidden=\"1\">" + reference + "</" +
                  source.SheetPrefix + "definedName>";
  }
  if (!newNames.empty()) {
    // With no definedNames element, the names go where calcPr would be inserted. A self-closing
    // <definedNames/> is reopened by removing its last '/' and is closed after the names;
    // otherwise the names go just before the '<' of its end tag.
    if (!source.HasDefinedNames) {
      wbSplices.Replace(source.CalcPrInsert, source.CalcPrInsert,
                        "<" + source.SheetPrefix + "definedNames>" + newNames + "</" +
                            source.SheetPrefix + "definedNames>");
    } else if (source.DefinedNamesEnd == source.DefinedNamesStartEnd) {
      std::string open =
          wb.substr(source.DefinedNamesBegin, source.DefinedNamesEnd - source.DefinedNamesBegin);
      open.erase(open.rfind('/'), 1);
      wbSplices.Replace(source.DefinedNamesBegin, source.DefinedNamesEnd,
                        open + newNames + "</" + source.SheetPrefix + "definedNames>");
    } else {
      const size_t end = wb.rfind('<', source.DefinedNamesEnd - 1);
      wbSplices.Replace(end, end, newNames);
    }
  }
  // An existing calcPr keeps its attributes and gets fullCalcOnLoad="1"; a part without one gets a
  // new empty element at the insertion point.
  if (source.HasCalcPr)
    wbSplices.Replace(
        source.CalcPrBegin, source.CalcPrStartEnd,
        SetTagAttribute(std::string_view(wb).substr(source.CalcPrBegin,
                                                    source.CalcPrStartEnd - source.CalcPrBegin),
                        "fullCalcOnLoad", "1"));
  else
    wbSplices.Replace(source.CalcPrInsert, source.CalcPrInsert,
                      "<" + source.SheetPrefix + "calcPr fullCalcOnLoad=\"1\"/>");
  const std::string workbookText = wbSplices.Apply(wb);

  // Parts no longer reachable: those only sheets gone or replaced led to,
  // and the calculation chain.
  std::set<std::string> wholeParts;  // sheets written whole: their former relationships go
  // A sheet written whole loses its former relationships because newRels gives it none, so parts
  // that only it led to fall out of reach; its own part stays, and only its relationships part is
  // dropped.
  for (const TOutSheet& o : out)
    if (o.Mode == TSheetMode::Whole) wholeParts.insert(PartKey(o.Part));
  auto oldRels = [&](const std::string& part) {
    std::vector<std::string> targets;
    for (const TOpcRelationship& r : opc.Relationships(part)) targets.push_back(r.Target);
    return targets;
  };
  auto newRels = [&](const std::string& part) {
    std::vector<std::string> targets;
    // In the new graph, the workbook's relationships are the edited list, with external targets
    // excluded and targets resolved against the workbook part; every other part keeps its old
    // relationships.
    if (PartKey(part) == PartKey(workbookPart)) {
      for (const TRawRelationship& r : relationships)
        if (r.TargetMode != "External") targets.push_back(ResolvePartName(workbookPart, r.Target));
    } else if (!wholeParts.count(PartKey(part))) {
      targets = oldRels(part);
    }
    return targets;
  };
  const std::set<std::string> before = Reachable(oldRels);
  const std::set<std::string> after = Reachable(newRels);
  std::set<std::string> dropped;
  // Each part reachable before but not after is dropped, together with its relationships part.
  for (const std::string& part : before)
    if (!after.count(part)) {
      dropped.insert(part);
      dropped.insert(PartKey(TOpcPackage::RelationshipsPartName(part)));
    }
  for (const std::string& part : wholeParts)
    dropped.insert(PartKey(TOpcPackage::RelationshipsPartName(part)));
  for (const std::string& part : wholeParts) dropped.erase(part);

  // Content types: overrides of dropped parts go, new sheets get theirs.
  std::vector<TContentTypeEntry> types;
  {
    TContentTypesHandler handler(types);
    ParseXmlEntry(old, old.Get("[Content_Types].xml"), handler);
  }
  // Defaults by extension are always kept; only overrides of dropped parts go.
  std::erase_if(types, [&](const TContentTypeEntry& e) {
    return !e.Default && dropped.count(PartKey(e.Key));
  });
  // Each sheet written whole gets the worksheet content type, replacing the type in its old
  // override or adding a new override with a leading slash.
  for (const TOutSheet& o : out) {
    if (o.Mode != TSheetMode::Whole) continue;
    bool has = false;
    for (TContentTypeEntry& e : types)
      if (!e.Default && PartKey(e.Key) == PartKey(o.Part)) {
        e.Type = ooxml::kCtWorksheet;
        has = true;
      }
    if (!has) types.push_back({false, "/" + o.Part, std::string(ooxml::kCtWorksheet)});
  }

  // Parts written anew, by part key.
  std::map<std::string, std::function<void(TZipWriter&, const std::string&)>> rewritten;
  // rewritten maps part keys to writers that take the entry name, so a rewritten part keeps the
  // spelling of its old entry; text stores its own copy of the content.
  auto text = [&](const std::string& part, std::string content) {
    rewritten[PartKey(part)] = [content = std::move(content)](TZipWriter& z,
                                                              const std::string& name) {
      z.AddEntry(name, content);
    };
  };
  text(workbookPart, workbookText);
  text(workbookRels, RelationshipsText(relationships));
  text("[Content_Types].xml", ContentTypesText(types));

  std::set<std::string> writtenNames;
  // The lowercased names of all sheets not copied are handed to PatchPivotCache below.
  for (const TOutSheet& o : out)
    if (o.Mode != TSheetMode::Copy) writtenNames.insert(AsciiLower(o.Name));
  const TXc12DataSST& sst = workbook.SST();
  TSheetWriteOptions options;
  // options holds a pointer to the workbook's shared-string table; the writer lambdas copy
  // options, and all of them run before this function returns.
  options.InlineStrings = &sst;
  for (const TOutSheet& o : out) {
    if (o.Mode == TSheetMode::Copy) continue;
    if (o.Mode == TSheetMode::Append) {
      text(o.Part, AppendedSheetText(old.Read(*opc.FindPart(o.Part)), o.Part, *o.Sheet, sst));
      continue;
    }
    const TXLSWorksheet* sheet = o.Sheet;
    // Sheets written whole are streamed through a TXmlWriter straight into the zip entry, without
    // first building the text as a string.
    rewritten[PartKey(o.Part)] = [sheet, options](TZipWriter& z, const std::string& name) {
      z.BeginEntry(name);
      TXmlWriter xml([&z](const char* data, size_t size) { z.Write(data, size); });
      WriteSheet(xml, *sheet, options);
      xml.Flush();
      z.EndEntry();
    };
  }

  // The styles part, found through the workbook's styles relationships, is replaced only when
  // PatchStyles reports a change.
  for (const TOpcRelationship& r : opc.Relationships(workbookPart)) {
    if (!ooxml::IsRelationshipType(r.Type, "styles")) continue;
    if (const TZipEntry* entry = opc.FindPart(r.Target)) {
      std::string styles = old.Read(*entry);
      if (PatchStyles(styles, r.Target, workbook.StyleSheet())) text(r.Target, std::move(styles));
    }
  }
  std::set<std::string> sheetNames;
  // PatchApp gets the package's old sheet names, XML-escaped, along with the new sheets' names.
  for (const TPackageSheet& sheet : source.Sheets) sheetNames.insert(EscapeXml(sheet.Name));
  std::vector<std::string> addedNames;
  for (const TOutSheet* o : added) addedNames.push_back(o->Name);
  for (const TOpcRelationship& r : opc.Relationships(""))
    if (ooxml::IsRelationshipType(r.Type, "extended-properties"))
      if (const TZipEntry* entry = opc.FindPart(r.Target)) {
        std::string app = old.Read(*entry);
        if (PatchApp(app, r.Target, sheetNames, addedNames)) text(r.Target, std::move(app));
      }
  for (const TOpcRelationship& r : opc.Relationships(""))
    if (ooxml::IsCorePropertiesType(r.Type))
      if (const TZipEntry* entry = opc.FindPart(r.Target)) {
        std::string core = old.Read(*entry);
        if (PatchCore(core, r.Target, workbook.Properties().Modified))
          text(r.Target, std::move(core));
      }
  // Each pivot cache definition still in the package is offered the written sheets' names, and is
  // replaced only when PatchPivotCache reports a change.
  for (const TZipEntry& entry : old.Entries())
    if (opc.ContentType(entry.Name) == kCtPivotCache && !dropped.count(PartKey(entry.Name))) {
      std::string cache = old.Read(entry);
      if (PatchPivotCache(cache, entry.Name, writtenNames)) text(entry.Name, std::move(cache));
    }

  // The archive: every former entry in its place, copied or rewritten, then
  // the new sheets.
  std::set<std::string> done;
  // Old entries keep their order: dropped keys and repeated keys are skipped, rewritten parts are
  // written under the old entry's name, and the rest are copied raw.
  for (const TZipEntry& entry : old.Entries()) {
    const std::string key = PartKey(entry.Name);
    if (dropped.count(key) || !done.insert(key).second) continue;
    if (auto it = rewritten.find(key); it != rewritten.end()) {
      it->second(zip, entry.Name);
      continue;
    }
    const std::span<const uint8_t> raw = old.Raw(entry);
    zip.CopyEntry(entry.Name, entry.Flags, entry.Method, entry.Crc, entry.UncompressedSize,
                  raw.data(), raw.size());
  }
  // Only brand-new parts come after the old entries; a new sheet that took over a gone sheet's
  // part is written in that part's old place by the loop above.
  for (const TOutSheet* o : added) rewritten[PartKey(o->Part)](zip, o->Part);
}

}  // namespace workbook
