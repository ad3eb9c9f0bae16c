/*
 * Reads the styles part into a style sheet through a streaming handler that tracks element depth.
 * Depth 2 names the current list, depth 3 starts an entry in it, depth 4 fills in that entry's
 * details, and depth 5 reads colours inside fills and border sides. Fonts, fills, borders, formats
 * and cell styles collect in the handler's own vectors until Apply moves the non-empty ones into
 * the style sheet and points out-of-range indexes at entry 0. Number formats go straight into the
 * style sheet while parsing.
 */
#include "workbook/xlsx/styles_reader.h"

#include <cmath>
#include <cstdlib>

#include "workbook/model/xc12_data_style_sheet.h"
#include "workbook/xlsx/ooxml_read_names.h"
#include "workbook/xlsx/ooxml_values.h"
#include "workbook/xlsx/xml_reader.h"

namespace workbook {
namespace {

// Each list keeps at most this many entries. Add refuses later ones, and their details are then
// skipped.
constexpr size_t kMaxEntries = 65536;

TXc12Color ReadColor(const TXmlAttributes& a) {
  TXc12Color color;
  // rgb wins over theme, which wins over indexed. With none of them the colour stays
  // default-constructed and no tint is read. rgb is parsed as hex, so "FF0000FF" gives 0xFF0000FF,
  // and text that is not hex gives 0.
  if (const char* rgb = a.Find("rgb")) {
    color.Kind = TXc12Color::Rgb;
    color.Value = static_cast<uint32_t>(std::strtoul(rgb, nullptr, 16));
  } else if (const char* theme = a.Find("theme")) {
    color.Kind = TXc12Color::Theme;
    color.Value = static_cast<uint32_t>(ooxml::IntegerAttribute(theme, 0, 65535, 0));
  } else if (const char* indexed = a.Find("indexed")) {
    color.Kind = TXc12Color::Indexed;
    // An indexed value that cannot be used falls back to 64, a theme value to 0.
    color.Value = static_cast<uint32_t>(ooxml::IntegerAttribute(indexed, 0, 65535, 64));
  }
  if (color.Kind != TXc12Color::Auto) color.Tint = ooxml::NumberAttribute(a.Find("tint"), 0);
  return color;
}

// A font as the file gives it: nothing set that the file does not set.
TXc12Font EmptyFont() {
  // Only name, colour, family and scheme are cleared; other fields keep TXc12Font's defaults when
  // the file omits them.
  TXc12Font font;
  font.Name.clear();
  font.Color = TXc12Color{};
  font.Family = 0;
  font.Scheme = 0;
  return font;
}

// FList, FItem, FFill and FSide record where the parser is. FFill and FSide point into the
// handler's vectors and are cleared when their entry ends, before the next Add can grow that
// vector.
class TStylesHandler : public TXmlHandler {
 public:
  explicit TStylesHandler(TXc12DataStyleSheet& styles) : FStyles(styles) {}

  void StartElement(std::string_view ns, std::string_view local, const TXmlAttributes& a) override {
    // Depth counts every element, foreign ones too, before the namespace test, so it stays
    // balanced with EndElement, which decrements for every element.
    ++FDepth;
    if (!ooxml::IsSpreadsheetNamespace(ns)) return;
    // Any spreadsheet element at depth 2 becomes FList, including unknown lists; StartItem then
    // matches none of its children.
    if (FDepth == 2) {
      FList = std::string(local);
    } else if (FDepth == 3) {
      StartItem(local, a);
    } else if (FDepth == 4 && FItem) {
      StartDetail(local, a);
    } else if (FDepth == 5 && FItem) {
      // Fill colours are read only after a patternFill has set FFill, and border colours only
      // under a recognised side.
      if (FList == "fills" && FFill && (local == "fgColor" || local == "bgColor"))
        (local == "fgColor" ? FFill->Foreground : FFill->Background) = ReadColor(a);
      else if (FList == "borders" && FSide && local == "color")
        FSide->Color = ReadColor(a);
    }
  }

  // Leaving a list clears its name, leaving an entry clears FItem and FFill, and leaving a detail
  // clears FSide.
  void EndElement(std::string_view, std::string_view) override {
    if (FDepth == 2) FList.clear();
    if (FDepth == 3) FItem = false, FFill = nullptr;
    if (FDepth == 4) FSide = nullptr;
    --FDepth;
  }

 private:
  template <class T>
  T* Add(std::vector<T>& list, T item) {
    // The returned pointer is used only to tell whether the entry was kept.
    if (list.size() >= kMaxEntries) return nullptr;
    list.push_back(std::move(item));
    return &list.back();
  }

  void StartItem(std::string_view local, const TXmlAttributes& a) {
    if (FList == "numFmts" && local == "numFmt") {
      const char* code = a.Find("formatCode");
      const int64_t id = ooxml::IntegerAttribute(a.Find("numFmtId"), 0, 65535, -1);
      // An entry needs both formatCode and a usable numFmtId, and a later entry with the same id
      // replaces the earlier one.
      if (code && id >= 0 && FStyles.NumberFormats.size() < kMaxEntries)
        FStyles.NumberFormats[static_cast<int>(id)] = code;
    } else if (FList == "fonts" && local == "font") {
      // FItem is false when the font was refused at the cap. Details are then skipped, because
      // StartDetail writes to back(), which would be the last kept font.
      FItem = Add(FFonts, EmptyFont()) != nullptr;
    } else if (FList == "fills" && local == "fill") {
      FItem = Add(FFills, TXc12Fill{}) != nullptr;
    } else if (FList == "borders" && local == "border") {
      TXc12Border border;
      border.DiagonalUp = ooxml::ParseBoolean(a.Find("diagonalUp"), false);
      border.DiagonalDown = ooxml::ParseBoolean(a.Find("diagonalDown"), false);
      FItem = Add(FBorders, border) != nullptr;
    } else if ((FList == "cellXfs" || FList == "cellStyleXfs") && local == "xf") {
      TXc12XF xf;
      // Missing or unusable ids become 0, and Apply later fits them to the list sizes.
      xf.NumFmtId = static_cast<int>(ooxml::IntegerAttribute(a.Find("numFmtId"), 0, 65535, 0));
      xf.FontId = static_cast<int>(ooxml::IntegerAttribute(a.Find("fontId"), 0, 65535, 0));
      xf.FillId = static_cast<int>(ooxml::IntegerAttribute(a.Find("fillId"), 0, 65535, 0));
      xf.BorderId = static_cast<int>(ooxml::IntegerAttribute(a.Find("borderId"), 0, 65535, 0));
      xf.XfId = static_cast<int>(ooxml::IntegerAttribute(a.Find("xfId"), 0, 65535, 0));
      FItem = Add(FList == "cellXfs" ? FCellXFs : FStyleXFs, xf) != nullptr;
    } else if (FList == "cellStyles" && local == "cellStyle") {
      const char* name = a.Find("name");
      TXc12CellStyle style{
          name ? name : "", static_cast<int>(ooxml::IntegerAttribute(a.Find("xfId"), 0, 65535, 0)),
          static_cast<int>(ooxml::IntegerAttribute(a.Find("builtinId"), 0, 65535, -1)),
          static_cast<int>(ooxml::IntegerAttribute(a.Find("iLevel"), 0, 7, -1))};
      // A cell style has no child elements to read, so FItem is not set.
      Add(FCellStyles, style);
    }
  }

  void StartDetail(std::string_view local, const TXmlAttributes& a) {
    if (FList == "fonts") {
      FontDetail(FFonts.back(), local, a);
    } else if (FList == "fills") {
      if (local == "patternFill") {
        FFill = &FFills.back();
        if (const char* type = a.Find("patternType")) FFill->PatternType = type;
      }
    } else if (FList == "borders") {
      TXc12Border& b = FBorders.back();
      // start and end are read as left and right; any other name leaves FSide null, so that
      // element and its colour are ignored.
      FSide = local == "left" || local == "start"  ? &b.Left
              : local == "right" || local == "end" ? &b.Right
              : local == "top"                     ? &b.Top
              : local == "bottom"                  ? &b.Bottom
              : local == "diagonal"                ? &b.Diagonal
                                                   : nullptr;
      if (FSide) {
        const char* style = a.Find("style");
        // A missing style or "none" is stored as empty, which WriteBorderSide leaves out.
        FSide->Style = style && std::string_view(style) != "none" ? style : "";
      }
    } else if (FList == "cellXfs" || FList == "cellStyleXfs") {
      TXc12XF& xf = (FList == "cellXfs" ? FCellXFs : FStyleXFs).back();
      if (local == "alignment") {
        if (const char* h = a.Find("horizontal"))
          xf.Horizontal = std::string_view(h) == "general" ? "" : h;
        if (const char* v = a.Find("vertical"))
          xf.Vertical = std::string_view(v) == "bottom" ? "" : v;
        // When the alignment element lacks these attributes, they reset to false and 0 rather than
        // keeping earlier values.
        xf.WrapText = ooxml::ParseBoolean(a.Find("wrapText"), false);
        xf.Rotation = static_cast<int>(ooxml::IntegerAttribute(a.Find("textRotation"), 0, 255, 0));
        xf.Indent = static_cast<int>(ooxml::IntegerAttribute(a.Find("indent"), 0, 255, 0));
      } else if (local == "protection") {
        // An absent locked attribute means locked.
        xf.Locked = ooxml::ParseBoolean(a.Find("locked"), true);
        xf.Hidden = ooxml::ParseBoolean(a.Find("hidden"), false);
      }
    }
  }

  static void FontDetail(TXc12Font& font, std::string_view local, const TXmlAttributes& a) {
    const char* val = a.Find("val");
    if (local == "b") {
      // b, i and strike without val count as set, so a bare b element makes the font bold with
      // Weight 700.
      font.Bold = ooxml::ParseBoolean(val, true);
      font.Weight = font.Bold ? 700 : 400;
    } else if (local == "i") {
      font.Italic = ooxml::ParseBoolean(val, true);
    } else if (local == "strike") {
      font.Strike = ooxml::ParseBoolean(val, true);
    } else if (local == "u") {
      // An underline with no val is single (1), and an unknown val is also 1.
      const std::string_view u = val ? val : "single";
      font.Underline = u == "double"             ? 2
                       : u == "singleAccounting" ? 0x21
                       : u == "doubleAccounting" ? 0x22
                       : u == "none"             ? 0
                                                 : 1;
    } else if (local == "vertAlign") {
      const std::string_view v = val ? val : "";
      font.Escapement = v == "superscript" ? 1 : v == "subscript" ? 2 : 0;
    } else if (local == "sz") {
      const double size = ooxml::NumberAttribute(val, 11);
      // A size of 0 or less, or of 4096 or more, is replaced by 11.
      font.Size = size > 0 && size < 4096 ? size : 11;
    } else if (local == "color") {
      font.Color = ReadColor(a);
    } else if (local == "name") {
      if (val) font.Name = val;
    } else if (local == "family") {
      font.Family = static_cast<int>(ooxml::IntegerAttribute(val, 0, 14, 0));
    } else if (local == "charset") {
      // An absent or unusable charset falls back to -1, which the writer leaves out.
      font.Charset = static_cast<int>(ooxml::IntegerAttribute(val, 0, 255, -1));
    } else if (local == "scheme") {
      const std::string_view s = val ? val : "";
      font.Scheme = s == "major" ? 1 : s == "minor" ? 2 : 0;
    }
  }

 public:
  // Moves what was read into the style sheet, keeping defaults for lists the
  // file leaves empty and pointing stray indexes at entry 0.
  void Apply() {
    if (!FFonts.empty()) FStyles.Fonts = std::move(FFonts);
    if (!FFills.empty()) FStyles.Fills = std::move(FFills);
    if (!FBorders.empty()) FStyles.Borders = std::move(FBorders);
    if (!FStyleXFs.empty()) FStyles.StyleXFs = std::move(FStyleXFs);
    if (!FCellXFs.empty()) FStyles.CellXFs = std::move(FCellXFs);
    if (!FCellStyles.empty()) FStyles.CellStyles = std::move(FCellStyles);
    // An index outside its list becomes 0; for example, FontId 5 with three fonts becomes 0. Lists
    // the file left empty keep the style sheet's earlier entries, and indexes are fitted against
    // those.
    auto fit = [](int& index, size_t size) {
      if (index < 0 || static_cast<size_t>(index) >= size) index = 0;
    };
    for (auto* list : {&FStyles.StyleXFs, &FStyles.CellXFs})
      for (TXc12XF& xf : *list) {
        fit(xf.FontId, FStyles.Fonts.size());
        fit(xf.FillId, FStyles.Fills.size());
        fit(xf.BorderId, FStyles.Borders.size());
        // Style formats' own XfId is fitted too, though the writer does not write it for them.
        fit(xf.XfId, FStyles.StyleXFs.size());
      }
    for (TXc12CellStyle& style : FStyles.CellStyles) fit(style.XfId, FStyles.StyleXFs.size());
    // Differential formats are not read here, so their count is set to 0.
    FStyles.DxfCount = 0;
  }

 private:
  TXc12DataStyleSheet& FStyles;
  int FDepth = 0;
  std::string FList;
  bool FItem = false;
  TXc12Fill* FFill = nullptr;
  TXc12BorderSide* FSide = nullptr;
  std::vector<TXc12Font> FFonts;
  std::vector<TXc12Fill> FFills;
  std::vector<TXc12Border> FBorders;
  std::vector<TXc12XF> FStyleXFs;
  std::vector<TXc12XF> FCellXFs;
  std::vector<TXc12CellStyle> FCellStyles;
};

}  // namespace

void ReadStyles(const TZipReader& zip, const TZipEntry& entry, TXc12DataStyleSheet& styles) {
  TStylesHandler handler(styles);
  // Apply runs only after the whole entry is parsed, so apart from number formats the style
  // sheet's lists change once, at the end.
  ParseXmlEntry(zip, entry, handler);
  handler.Apply();
}

}  // namespace workbook
