/*
 * Each patch scans the part once with a handler that records the byte spans of the few elements it
 * needs, picked by depth and local name, and never edits during the scan. It then collects text
 * splices at offsets into that unmodified text and applies them in one pass, so every byte outside
 * the splices stays as it was. New markup takes the namespace prefix of a nearby element of the
 * part, so a part written with, say, "x:" prefixes gets "<x:row>" or "<x:font>". A function that
 * returns false leaves the text untouched.
 */
#include "workbook/xlsx/part_patches.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xc12_data_style_sheet.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xlsx/sheet_writer.h"
#include "workbook/xlsx/styles_part.h"
#include "workbook/xlsx/xml_spans.h"

namespace workbook {
namespace {}  // namespace

namespace {

// A sheet that received rows: the former text with the rows from firstRow on
// replaced by the model's, and its dimension and autofilter following them.
class TSheetScan : public TXmlSpanHandler {
 public:
  explicit TSheetScan(int firstRow) : FFirstRow(firstRow) {}
  // Rows are depth 3 (root, sheetData, row). The r attribute is 1-based and is made 0-based to
  // compare with firstRow. A row without r counts as the one after the last seen. Example: with
  // firstRow 4, a row r="5" gives r = 4, so its start becomes the first replaced offset. Only the
  // first row to reach firstRow is recorded, so every row after it falls inside the replaced
  // range.
  void ElementStart(const TXmlSpan& span, const TXmlAttributes& a) override {
    if (span.Depth == 3 && FInData && span.Local == "row") {
      int64_t r = FLastRow + 1;
      if (const char* text = a.Find("r")) r = std::strtoll(text, nullptr, 10) - 1;
      FLastRow = r;
      if (r >= FFirstRow && FFirstReplaced == std::string::npos) FFirstReplaced = span.Begin;
    }
    // dimension, sheetData and autoFilter are direct children of the worksheet root.
    if (span.Depth != 2) return;
    if (span.Local == "sheetData") {
      FInData = true;
      Data = span;
    } else if (span.Local == "dimension") {
      Dimension = span;
      HasDimension = true;
    } else if (span.Local == "autoFilter") {
      AutoFilter = span;
      HasAutoFilter = true;
    }
  }
  // Data is reassigned from the closing event, which AppendedSheetText uses for End and
  // EndTagBegin. HasData is set only here, so a sheetData that never closes counts as missing.
  void ElementEnd(const TXmlSpan& span) override {
    if (span.Depth == 2 && span.Local == "sheetData") {
      FInData = false;
      Data = span;
      HasData = true;
    }
  }

  TXmlSpan Data, Dimension, AutoFilter;
  bool HasData = false, HasDimension = false, HasAutoFilter = false;
  // Stays npos when no row reaches firstRow; the caller then clamps it to the end tag, so the new
  // rows are appended.
  size_t FFirstReplaced = std::string::npos;

 private:
  int FFirstRow;
  bool FInData = false;
  // Starts at -1 so that a first row without r counts as row 0, that is r="1".
  int64_t FLastRow = -1;
};

}  // namespace

// Rows before firstRow keep their bytes. Everything from the first row at or past it up to
// </sheetData> becomes the model's rows. An empty-element <sheetData/> is replaced whole by an
// open and a close tag around the rows. The dimension and autoFilter refs are rewritten only when
// the element already exists and the model's range is not empty; a missing element is not added.
std::string AppendedSheetText(const std::string& text, const std::string& part,
                              const TXLSWorksheet& sheet, const TXc12DataSST& sst) {
  const int firstRow = sheet.FirstChangedRow();
  TSheetScan scan(firstRow);
  ScanXmlSpans(text, part, scan);
  if (!scan.HasData) throw TWorkbookError("Can not find the cells of worksheet " + part);
  const std::string prefix = ElementPrefix(text, scan.Data);
  TSheetWriteOptions options;
  // Texts go inline from the table rather than as indexes, since the package's shared-string part
  // is kept as it was.
  options.InlineStrings = &sst;
  const std::string rows = WithPrefix(
      XmlText([&](TXmlWriter& xml) { WriteSheetRows(xml, sheet, firstRow, options); }), prefix);
  TTextSplices splices;
  // StartEnd equal to End means the element is self-closing and has no end tag to splice before.
  if (scan.Data.End == scan.Data.StartEnd) {
    splices.Replace(scan.Data.Begin, scan.Data.End,
                    "<" + prefix + "sheetData>" + rows + "</" + prefix + "sheetData>");
  } else {
    const size_t end = EndTagBegin(text, scan.Data);
    // The min turns npos into the end-tag offset, so with no row at or past firstRow the new rows
    // land just before </sheetData>.
    const size_t begin = std::min(scan.FFirstReplaced, end);
    splices.Replace(begin, end, rows);
  }
  const TXLSDimension& d = sheet.Dimension();
  // An empty model dimension leaves the former ref in place.
  if (scan.HasDimension && !d.IsEmpty())
    splices.Replace(
        scan.Dimension.Begin, scan.Dimension.StartEnd,
        SetTagAttribute(std::string_view(text).substr(
                            scan.Dimension.Begin, scan.Dimension.StartEnd - scan.Dimension.Begin),
                        "ref", RangeReference(d)));
  if (scan.HasAutoFilter && !sheet.AutoFilter.IsEmpty())
    splices.Replace(scan.AutoFilter.Begin, scan.AutoFilter.StartEnd,
                    SetTagAttribute(std::string_view(text).substr(
                                        scan.AutoFilter.Begin,
                                        scan.AutoFilter.StartEnd - scan.AutoFilter.Begin),
                                    "ref", RangeReference(sheet.AutoFilter)));
  return splices.Apply(text);
}

namespace {

// The styles part with the model's entries beyond the part's own appended to
// each list; the part unchanged (false) when the model added nothing.
class TStylesScan : public TXmlSpanHandler {
 public:
  // Children counts the depth-3 elements seen inside the list. Present and Span are set only when
  // the list's element closes.
  struct TList {
    bool Present = false;
    TXmlSpan Span;
    size_t Children = 0;
  };
  // The root is depth 1, the lists are depth 2 and their entries depth 3. Number formats are
  // matched by id rather than by position, so their ids are gathered here.
  void ElementStart(const TXmlSpan& span, const TXmlAttributes& a) override {
    if (span.Depth == 1) Root = span;
    if (span.Depth == 2) FCurrent = span.Local;
    if (span.Depth == 3) {
      auto it = Lists.find(FCurrent);
      if (it != Lists.end()) ++it->second.Children;
      if (FCurrent == "numFmts")
        if (const char* id = a.Find("numFmtId")) NumFmtIds.insert(std::atoi(id));
    }
  }
  void ElementEnd(const TXmlSpan& span) override {
    if (span.Depth != 2) return;
    auto it = Lists.find(std::string(span.Local));
    if (it != Lists.end()) {
      it->second.Present = true;
      it->second.Span = span;
    }
    FCurrent.clear();
  }

  TXmlSpan Root;
  std::map<std::string, TList> Lists{{"numFmts", {}}, {"fonts", {}},        {"fills", {}},
                                     {"borders", {}}, {"cellStyleXfs", {}}, {"cellXfs", {}}};
  std::set<int> NumFmtIds;

 private:
  std::string FCurrent;
};

}  // namespace

// The first Children entries of each model list are taken to be the part's own, so only later
// indexes are written. Example: 3 fonts in the part and 5 in the model append fonts 3 and 4 with
// count="5". A list the part lacks is inserted whole after the last earlier list that exists. A
// self-closing list is opened, filled and closed. Otherwise its count is set and the entries go
// before its end tag.
bool PatchStyles(std::string& text, const std::string& part, const TXc12DataStyleSheet& styles) {
  TStylesScan scan;
  ScanXmlSpans(text, part, scan);
  const std::string prefix = ElementPrefix(text, scan.Root);
  TTextSplices splices;
  // Starts at the end of the root's start tag, so a missing first list becomes the root's first
  // child.
  size_t previousEnd = scan.Root.StartEnd;
  // This is the schema order of these styleSheet children; inserting a missing list after the last
  // present one keeps that order valid.
  const char* const order[] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs"};
  for (const char* name : order) {
    // All six keys already exist in Lists, so operator[] only looks the list up.
    TStylesScan::TList& list = scan.Lists[name];
    std::string entries;
    size_t added = 0;
    const std::string listName = name;
    auto each = [&](auto&& write) {
      entries += WithPrefix(XmlText(write), prefix);
      ++added;
    };
    if (listName == "numFmts") {
      // A model number format whose id the part already has is skipped, whatever its code.
      for (const auto& [id, code] : styles.NumberFormats)
        if (!scan.NumFmtIds.count(id))
          each([&](TXmlWriter& xml) {
            xml.Start("numFmt");
            xml.Attribute("numFmtId", id);
            xml.Attribute("formatCode", code);
            xml.CloseEmpty();
          });
    } else if (listName == "fonts") {
      for (size_t i = list.Children; i < styles.Fonts.size(); ++i)
        each([&](TXmlWriter& xml) { WriteFont(xml, styles.Fonts[i]); });
    } else if (listName == "fills") {
      for (size_t i = list.Children; i < styles.Fills.size(); ++i)
        each([&](TXmlWriter& xml) { WriteFill(xml, styles.Fills[i]); });
    } else if (listName == "borders") {
      for (size_t i = list.Children; i < styles.Borders.size(); ++i)
        each([&](TXmlWriter& xml) { WriteBorder(xml, styles.Borders[i]); });
    } else if (listName == "cellStyleXfs") {
      for (size_t i = list.Children; i < styles.StyleXFs.size(); ++i)
        each([&](TXmlWriter& xml) { WriteXF(xml, styles.StyleXFs[i], false); });
    } else {
      for (size_t i = list.Children; i < styles.CellXFs.size(); ++i)
        each([&](TXmlWriter& xml) { WriteXF(xml, styles.CellXFs[i], true); });
    }
    // Updated before the continue, so later missing lists are placed after this one even when
    // nothing was added to it.
    if (list.Present) previousEnd = list.Span.End;
    if (added == 0) continue;
    // The new count is the entries found in the part plus those appended; the part's own count
    // attribute is not read.
    const std::string count = std::to_string(list.Children + added);
    if (!list.Present) {
      splices.Replace(previousEnd, previousEnd,
                      "<" + prefix + listName + " count=\"" + count + "\">" + entries + "</" +
                          prefix + listName + ">");
    } else if (list.Span.End == list.Span.StartEnd) {
      const std::string tag = text.substr(list.Span.Begin, list.Span.StartEnd - list.Span.Begin);
      std::string open = SetTagAttribute(tag, "count", count);
      // Removing the last '/' turns a tag like <fonts count="5"/> into an open tag.
      open.erase(open.rfind('/'), 1);
      splices.Replace(list.Span.Begin, list.Span.End,
                      open + entries + "</" + prefix + listName + ">");
    } else {
      const std::string tag = text.substr(list.Span.Begin, list.Span.StartEnd - list.Span.Begin);
      splices.Replace(list.Span.Begin, list.Span.StartEnd, SetTagAttribute(tag, "count", count));
      const size_t end = EndTagBegin(text, list.Span);
      splices.Replace(end, end, entries);
    }
  }
  // No splices means no list gained an entry, and the text stays unchanged.
  if (splices.Empty()) return false;
  text = splices.Apply(text);
  return true;
}

namespace {

// docProps/core.xml with dcterms:modified set to time.
class TCoreScan : public TXmlSpanHandler {
 public:
  void ElementStart(const TXmlSpan&, const TXmlAttributes&) override {}
  // modified is matched at depth 2 under the root by local name only, whatever its prefix.
  void ElementEnd(const TXmlSpan& span) override {
    if (span.Depth == 2 && span.Local == "modified") {
      Modified = span;
      Found = true;
    }
  }
  TXmlSpan Modified;
  bool Found = false;
};

}  // namespace

// Returns false without a modified element or when time is 0. The stamp is UTC with a trailing Z;
// for example, time 86400 gives 1970-01-02T00:00:00Z.
bool PatchCore(std::string& text, const std::string& part, std::time_t time) {
  TCoreScan scan;
  ScanXmlSpans(text, part, scan);
  if (!scan.Found || time == 0) return false;
  std::tm utc{};
  gmtime_r(&time, &utc);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%d-%.2d-%.2dT%.2d:%.2d:%.2dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  TTextSplices splices;
  // For a self-closing element the whole tag is reopened. Its name, taken up to the first space or
  // '>', keeps the prefix, so <dcterms:modified xsi:type="dcterms:W3CDTF"/> gets a matching
  // </dcterms:modified>.
  if (scan.Modified.End == scan.Modified.StartEnd) {
    std::string open = text.substr(scan.Modified.Begin, scan.Modified.End - scan.Modified.Begin);
    open.erase(open.rfind('/'), 1);
    const std::string name = open.substr(1, open.find_first_of(" \t\r\n>") - 1);
    splices.Replace(scan.Modified.Begin, scan.Modified.End, open + stamp + "</" + name + ">");
  } else {
    splices.Replace(scan.Modified.StartEnd, EndTagBegin(text, scan.Modified), stamp);
  }
  text = splices.Apply(text);
  return true;
}

namespace {

// docProps/app.xml with the names of added sheets among the worksheet titles:
// the heading pair whose titles hold the package's worksheet names ("Worksheets"
// in the writer's language) counts them, the titles list them after its own.
class TAppScan : public TXmlSpanHandler {
 public:
  void ElementStart(const TXmlSpan& span, const TXmlAttributes&) override {
    if (span.Depth == 2) FList = std::string(span.Local);
  }
  // HeadingPairs holds vector, variant, then i4 at depth 5. Each depth-4 child of the
  // TitlesOfParts vector is one title.
  void ElementEnd(const TXmlSpan& span) override {
    if (span.Depth == 3 && span.Local == "vector") {
      (FList == "HeadingPairs" ? PairsVector : TitlesVector) = span;
    } else if (FList == "HeadingPairs" && span.Depth == 5) {
      if (span.Local == "i4") Counts.push_back(span);
    } else if (FList == "TitlesOfParts" && span.Depth == 4) {
      Titles.push_back(span);
    }
  }
  TXmlSpan PairsVector, TitlesVector;
  std::vector<TXmlSpan> Counts, Titles;

 private:
  std::string FList;
};

}  // namespace

// Each i4 count claims the next count titles in order. The first group holding any of sheetNames
// is treated as the worksheet group. Example: counts 3, 1 and titles Sheet1, Sheet2, Sheet3,
// Print_Area; adding "New" makes the count 4, puts New after Sheet3 and sets the vector size to 5.
// Only that group is patched.
bool PatchApp(std::string& text, const std::string& part, const std::set<std::string>& sheetNames,
              const std::vector<std::string>& added) {
  if (added.empty()) return false;
  TAppScan scan;
  ScanXmlSpans(text, part, scan);
  // An empty element yields an empty string, which atoi reads as 0.
  auto content = [&text](const TXmlSpan& span) {
    return span.End == span.StartEnd
               ? std::string()
               : text.substr(span.StartEnd, EndTagBegin(text, span) - span.StartEnd);
  };
  size_t start = 0;
  for (const TXmlSpan& countSpan : scan.Counts) {
    const size_t count = size_t(std::max(0, std::atoi(content(countSpan).c_str())));
    // A zero count, or a group that runs past the titles, is skipped without being checked.
    if (count == 0 || start + count > scan.Titles.size()) {
      start += count;
      continue;
    }
    bool worksheets = false;
    for (size_t i = start; i < start + count; ++i)
      worksheets = worksheets || sheetNames.count(content(scan.Titles[i]));
    if (!worksheets) {
      start += count;
      continue;
    }
    const TXmlSpan& last = scan.Titles[start + count - 1];
    // The new lpstr elements copy the prefix of the group's last title.
    const std::string prefix = ElementPrefix(text, last);
    std::string names;
    for (const std::string& name : added)
      names += "<" + prefix + "lpstr>" + EscapeXml(name) + "</" + prefix + "lpstr>";
    TTextSplices splices;
    splices.Replace(countSpan.StartEnd, EndTagBegin(text, countSpan),
                    std::to_string(count + added.size()));
    splices.Replace(last.End, last.End, names);
    const TXmlSpan& vector = scan.TitlesVector;
    splices.Replace(
        vector.Begin, vector.StartEnd,
        SetTagAttribute(std::string_view(text).substr(vector.Begin, vector.StartEnd - vector.Begin),
                        "size", std::to_string(scan.Titles.size() + added.size())));
    text = splices.Apply(text);
    return true;
  }
  return false;
}

namespace {

// A pivot cache over one of the written sheets refreshes when the workbook
// is opened.
class TPivotCacheScan : public TXmlSpanHandler {
 public:
  // worksheetSource is matched at any depth. Its sheet attribute is absent when the source is
  // given by a name or a table.
  void ElementStart(const TXmlSpan& span, const TXmlAttributes& a) override {
    if (span.Depth == 1) Root = span;
    if (span.Local == "worksheetSource") {
      HasSource = true;
      if (const char* sheet = a.Find("sheet")) Sheet = sheet;
    }
  }
  void ElementEnd(const TXmlSpan&) override {}
  TXmlSpan Root;
  bool HasSource = false;
  std::string Sheet;
};

}  // namespace

// Sheet names are compared lower-cased. The root's start tag gets refreshOnLoad="1".
bool PatchPivotCache(std::string& text, const std::string& part,
                     const std::set<std::string>& writtenSheets) {
  TPivotCacheScan scan;
  ScanXmlSpans(text, part, scan);
  // A cache without a worksheetSource is left as it is.
  if (!scan.HasSource) return false;
  // A source given by a name or a table may lie on any sheet.
  if (!scan.Sheet.empty() && !writtenSheets.count(AsciiLower(scan.Sheet))) return false;
  TTextSplices splices;
  splices.Replace(scan.Root.Begin, scan.Root.StartEnd,
                  SetTagAttribute(std::string_view(text).substr(
                                      scan.Root.Begin, scan.Root.StartEnd - scan.Root.Begin),
                                  "refreshOnLoad", "1"));
  text = splices.Apply(text);
  return true;
}

}  // namespace workbook
