/*
 * Writes the styles part from the workbook's style sheet in a fixed order: numFmts (only when
 * there are any), fonts, fills, borders, cellStyleXfs, cellXfs, cellStyles, and a dxfs element
 * holding only its count. Every list goes through WriteList, so each carries a count attribute and
 * closes empty when it has no entries. Colours marked Auto and settings at their defaults are left
 * out. The writers for single fonts, fills, borders and formats are public, so one entry can be
 * appended to a styles part that is kept.
 */
#include "workbook/xlsx/styles_part.h"

#include <cstdio>

#include "workbook/xlsx/ooxml_names.h"

namespace workbook {
namespace {

// Writes <name .../> for a colour that is set; an Auto colour counts as unset.
void WriteColor(TXmlWriter& xml, std::string_view name, const TXc12Color& color) {
  // Auto returns before the element is started, so no empty tag is left behind.
  if (color.Kind == TXc12Color::Auto) return;
  xml.Start(name);
  switch (color.Kind) {
    case TXc12Color::Indexed:
      xml.Attribute("indexed", static_cast<int64_t>(color.Value));
      break;
    case TXc12Color::Rgb: {
      char rgb[9];
      // Eight uppercase hex digits, so Value 0x00FF00 becomes "0000FF00".
      std::snprintf(rgb, sizeof rgb, "%08X", color.Value);
      xml.Attribute("rgb", std::string_view(rgb));
      break;
    }
    // Any kind other than Indexed and Rgb is written as a theme index.
    default:
      xml.Attribute("theme", static_cast<int64_t>(color.Value));
      break;
  }
  // tint is written only when it is non-zero.
  if (color.Tint != 0) xml.AttributeNumber("tint", color.Tint);
  xml.CloseEmpty();
}

void WriteValue(TXmlWriter& xml, std::string_view name, std::string_view value) {
  xml.Start(name);
  xml.Attribute("val", value);
  xml.CloseEmpty();
}

}  // namespace

void WriteFont(TXmlWriter& xml, const TXc12Font& font) {
  xml.Start("font");
  xml.CloseStart();
  auto flag = [&xml](std::string_view name) {
    xml.Start(name);
    xml.CloseEmpty();
  };
  if (font.Bold) flag("b");
  if (font.Italic) flag("i");
  if (font.Strike) flag("strike");
  // Code 0 writes nothing, 2 and 0x21/0x22 write their names, and any other code writes a bare u,
  // which means single underline. The reader turns "single" into 1, so it comes back as that bare
  // element.
  switch (font.Underline) {
    case 0:
      break;
    case 2:
      WriteValue(xml, "u", "double");
      break;
    case 0x21:
      WriteValue(xml, "u", "singleAccounting");
      break;
    case 0x22:
      WriteValue(xml, "u", "doubleAccounting");
      break;
    default:
      flag("u");
      break;
  }
  // Escapement 1 is superscript and 2 is subscript; other values write nothing.
  if (font.Escapement == 1) WriteValue(xml, "vertAlign", "superscript");
  if (font.Escapement == 2) WriteValue(xml, "vertAlign", "subscript");
  xml.Start("sz");
  xml.AttributeNumber("val", font.Size);
  xml.CloseEmpty();
  WriteColor(xml, "color", font.Color);
  // name is always written, even when empty. family is written only when above 0, and charset only
  // when at least 0, because the reader uses -1 for an absent charset.
  WriteValue(xml, "name", font.Name);
  if (font.Family > 0) {
    xml.Start("family");
    xml.Attribute("val", font.Family);
    xml.CloseEmpty();
  }
  if (font.Charset >= 0) {
    xml.Start("charset");
    xml.Attribute("val", font.Charset);
    xml.CloseEmpty();
  }
  if (font.Scheme == 1) WriteValue(xml, "scheme", "major");
  if (font.Scheme == 2) WriteValue(xml, "scheme", "minor");
  xml.End("font");
}

void WriteFill(TXmlWriter& xml, const TXc12Fill& fill) {
  xml.Start("fill");
  xml.CloseStart();
  xml.Start("patternFill");
  xml.Attribute("patternType", fill.PatternType);
  // patternType is always written, and the patternFill has children only when at least one colour
  // is set.
  if (fill.Foreground.Kind == TXc12Color::Auto && fill.Background.Kind == TXc12Color::Auto) {
    xml.CloseEmpty();
  } else {
    xml.CloseStart();
    WriteColor(xml, "fgColor", fill.Foreground);
    WriteColor(xml, "bgColor", fill.Background);
    xml.End("patternFill");
  }
  xml.End("fill");
}

static void WriteBorderSide(TXmlWriter& xml, std::string_view name, const TXc12BorderSide& side) {
  // A side with no style is left out entirely, colour included. The reader stores "none" as an
  // empty style.
  if (side.Style.empty()) return;
  xml.Start(name);
  xml.Attribute("style", side.Style);
  if (side.Color.Kind == TXc12Color::Auto) {
    xml.CloseEmpty();
    return;
  }
  xml.CloseStart();
  WriteColor(xml, "color", side.Color);
  xml.End(name);
}

void WriteBorder(TXmlWriter& xml, const TXc12Border& border) {
  xml.Start("border");
  // The diagonal flags are written before the emptiness test, so a border with flags but no side
  // styles keeps them on its self-closed element.
  if (border.DiagonalUp) xml.Attribute("diagonalUp", 1);
  if (border.DiagonalDown) xml.Attribute("diagonalDown", 1);
  // A border whose five sides all lack a style closes empty, even if its side colours are set.
  if (border == TXc12Border{} ||
      (border.Left.Style.empty() && border.Right.Style.empty() && border.Top.Style.empty() &&
       border.Bottom.Style.empty() && border.Diagonal.Style.empty())) {
    xml.CloseEmpty();
    return;
  }
  xml.CloseStart();
  WriteBorderSide(xml, "left", border.Left);
  WriteBorderSide(xml, "right", border.Right);
  WriteBorderSide(xml, "top", border.Top);
  WriteBorderSide(xml, "bottom", border.Bottom);
  WriteBorderSide(xml, "diagonal", border.Diagonal);
  xml.End("border");
}

void WriteXF(TXmlWriter& xml, const TXc12XF& xf, bool cellFormat) {
  xml.Start("xf");
  xml.Attribute("numFmtId", xf.NumFmtId);
  xml.Attribute("fontId", xf.FontId);
  xml.Attribute("fillId", xf.FillId);
  xml.Attribute("borderId", xf.BorderId);
  // Only cell formats point at a style format through xfId; entries of cellStyleXfs leave it out.
  if (cellFormat) xml.Attribute("xfId", xf.XfId);
  // Empty Horizontal and Vertical strings mean the default; the reader stores "general" and
  // "bottom" as empty.
  const bool alignment = !xf.Horizontal.empty() || !xf.Vertical.empty() || xf.WrapText ||
                         xf.Rotation != 0 || xf.Indent != 0;
  // Locked defaults to true, so protection is written only for an unlocked or hidden format.
  const bool protection = !xf.Locked || xf.Hidden;
  if (!alignment && !protection) {
    xml.CloseEmpty();
    return;
  }
  xml.CloseStart();
  if (alignment) {
    xml.Start("alignment");
    if (!xf.Horizontal.empty()) xml.Attribute("horizontal", xf.Horizontal);
    if (!xf.Vertical.empty()) xml.Attribute("vertical", xf.Vertical);
    if (xf.Rotation != 0) xml.Attribute("textRotation", xf.Rotation);
    if (xf.WrapText) xml.Attribute("wrapText", 1);
    if (xf.Indent != 0) xml.Attribute("indent", xf.Indent);
    xml.CloseEmpty();
  }
  if (protection) {
    xml.Start("protection");
    if (!xf.Locked) xml.Attribute("locked", 0);
    if (xf.Hidden) xml.Attribute("hidden", 1);
    xml.CloseEmpty();
  }
  xml.End("xf");
}

namespace {

template <class T, class F>
void WriteList(TXmlWriter& xml, std::string_view name, const std::vector<T>& items, F&& each) {
  xml.Start(name);
  // count is written even when it is 0.
  xml.Attribute("count", static_cast<int64_t>(items.size()));
  if (items.empty()) {
    xml.CloseEmpty();
    return;
  }
  xml.CloseStart();
  for (const T& item : items) each(item);
  xml.End(name);
}

}  // namespace

void WriteStyles(TXmlWriter& xml, const TXc12DataStyleSheet& styles) {
  xml.Declaration();
  xml.Start("styleSheet");
  xml.Attribute("xmlns", ooxml::kNsMain);
  xml.CloseStart();
  // Unlike the lists below, numFmts is left out entirely when there are no custom formats.
  if (!styles.NumberFormats.empty()) {
    xml.Start("numFmts");
    xml.Attribute("count", static_cast<int64_t>(styles.NumberFormats.size()));
    xml.CloseStart();
    for (const auto& [id, code] : styles.NumberFormats) {
      xml.Start("numFmt");
      xml.Attribute("numFmtId", id);
      xml.Attribute("formatCode", code);
      xml.CloseEmpty();
    }
    xml.End("numFmts");
  }
  WriteList(xml, "fonts", styles.Fonts, [&xml](const TXc12Font& f) { WriteFont(xml, f); });
  WriteList(xml, "fills", styles.Fills, [&xml](const TXc12Fill& f) { WriteFill(xml, f); });
  WriteList(xml, "borders", styles.Borders, [&xml](const TXc12Border& b) { WriteBorder(xml, b); });
  WriteList(xml, "cellStyleXfs", styles.StyleXFs,
            [&xml](const TXc12XF& xf) { WriteXF(xml, xf, false); });
  WriteList(xml, "cellXfs", styles.CellXFs, [&xml](const TXc12XF& xf) { WriteXF(xml, xf, true); });
  WriteList(xml, "cellStyles", styles.CellStyles, [&xml](const TXc12CellStyle& s) {
    xml.Start("cellStyle");
    xml.Attribute("name", s.Name);
    xml.Attribute("xfId", s.XfId);
    // builtinId and iLevel are optional; -1, the reader's value for absent, leaves them out.
    if (s.BuiltinId >= 0) xml.Attribute("builtinId", s.BuiltinId);
    if (s.Level >= 0) xml.Attribute("iLevel", s.Level);
    xml.CloseEmpty();
  });
  // No differential formats are written, only their count.
  xml.Start("dxfs");
  xml.Attribute("count", styles.DxfCount);
  xml.CloseEmpty();
  xml.End("styleSheet");
}

}  // namespace workbook
