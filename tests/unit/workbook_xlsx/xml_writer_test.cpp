/*
 * Checks TXmlWriter's output byte for byte through a sink that collects it in a string. The tests
 * cover how start, empty and end tags are laid out and ended with carriage returns. They also
 * check how UTF-16 and Latin-1 text is escaped as content and as attribute values, that a long
 * text crosses the writer's buffer with whole characters, and that an overlong start tag raises
 * TWorkbookError.
 */
#include <gtest/gtest.h>

#include <string>

#include "workbook/base/workbook_error.h"
#include "workbook/xlsx/xml_writer.h"

using namespace workbook;

namespace {

// Runs write against a writer whose output collects in a string.
template <class F>
std::string Xml(F&& write) {
  std::string out;
  // The sink receives each chunk the writer passes on; Flush then hands over what it still holds,
  // so out is complete when returned.
  TXmlWriter xml([&out](const char* data, size_t size) { out.append(data, size); });
  write(xml);
  xml.Flush();
  return out;
}

}  // namespace

TEST(TXmlWriter, TagsFollowTheLineAndSpacingRules) {
  EXPECT_EQ(Xml([](TXmlWriter& x) {
              x.Declaration();
              x.Start("a");
              x.CloseStart();
              x.Start("b");
              x.Attribute("k", "v");
              x.Attribute("n", 5);
              // AttributeNumber prints 0.75 in plain form, just as the integer overload prints 5.
              x.AttributeNumber("d", 0.75);
              // With attributes CloseEmpty ends in " />", without them in "/>"; each tag that ends
              // a line is followed by "\r".
              x.CloseEmpty();
              x.Start("c");
              x.CloseEmpty();
              x.TextElement("t", std::string_view("text"));
              x.Start("u");
              x.Attribute("xml:space", "preserve");
              // CloseStartInline keeps the content on the start tag's line, so the leading space
              // of " x" is part of the text and no "\r" follows.
              x.CloseStartInline();
              x.Text(std::u16string_view(u" x"));
              x.End("u");
              x.End("a");
            }),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r"
            "<a>\r"
            "<b k=\"v\" n=\"5\" d=\"0.75\" />\r"
            "<c/>\r"
            "<t>text</t>\r"
            "<u xml:space=\"preserve\" > x</u>\r"
            "</a>\r");
}

TEST(TXmlWriter, EscapesMarkupAndCharactersXmlCannotCarry) {
  // Each input is written once as content and once as an attribute value, because the two differ
  // in which whitespace they keep.
  const struct {
    std::u16string In;
    std::string Text;       // as element content
    std::string Attribute;  // as attribute value
  } cases[] = {
      {u"A&B <c> \"d\" 'e'", "A&amp;B &lt;c&gt; &quot;d&quot; &apos;e&apos;",
       "A&amp;B &lt;c&gt; &quot;d&quot; &apos;e&apos;"},
      {u"t\tl\nc\r", "t\tl\nc&#13;", "t&#9;l&#10;c&#13;"},
      {std::u16string(u"nul\0bel\u0007us\u001F", 11), "nul_x0000_bel_x0007_us_x001F_",
       "nul_x0000_bel_x0007_us_x001F_"},
      {u"\u00E4\u20AC\U0001F600", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {u"lone \xD800 and \xDC00, \xFFFE\xFFFF", "lone _xD800_ and _xDC00_, _xFFFE__xFFFF_",
       "lone _xD800_ and _xDC00_, _xFFFE__xFFFF_"},
      {u"\x7F\u0085", "\x7F\xC2\x85", "\x7F\xC2\x85"},
  };
  // Tab and line feed stay raw in content but become &#9; and &#10; in attributes; carriage return
  // becomes &#13; in both. NUL, other controls, lone surrogates and U+FFFE/U+FFFF become _xHHHH_
  // with four upper-case hex digits, while U+007F and U+0085 pass as UTF-8. The NUL case passes
  // its length, 11, so the string does not stop at the NUL.
  for (const auto& c : cases) {
    EXPECT_EQ(Xml([&](TXmlWriter& x) { x.Text(std::u16string_view(c.In)); }), c.Text);
    EXPECT_EQ(Xml([&](TXmlWriter& x) {
                x.Start("e");
                x.Attribute("a", std::u16string_view(c.In));
                x.CloseEmpty();
              }),
              "<e a=\"" + c.Attribute + "\" />\r");
  }
  // The 8-bit and 16-bit forms of the shared-string table give the same text.
  const uint8_t latin[] = {'<', 0xE4, 0x01, 0xFF};
  // Latin-1 bytes map to code points of the same value: 0xE4 becomes UTF-8 C3 A4, 0x01 becomes
  // _x0001_ and 0xFF becomes C3 BF.
  EXPECT_EQ(Xml([&](TXmlWriter& x) { x.TextLatin1(latin, 4); }), "&lt;\xC3\xA4_x0001_\xC3\xBF");
}

TEST(TXmlWriter, LongTextsCrossTheBufferWithoutSplittingCharacters) {
  std::u16string text;
  // Two-byte ä with a four-byte emoji at every 1000th position gives 199,800 × 2 + 200 × 4 =
  // 400,400 output bytes; a sequence split or repeated at a buffer boundary would break the
  // comparison.
  for (int i = 0; i < 200000; ++i) text += i % 1000 == 999 ? u"\U0001F600" : u"\u00E4";
  const std::string out = Xml([&](TXmlWriter& x) { x.Text(std::u16string_view(text)); });
  std::string expected;
  for (int i = 0; i < 200000; ++i) expected += i % 1000 == 999 ? "\xF0\x9F\x98\x80" : "\xC3\xA4";
  EXPECT_EQ(out, expected);
}

TEST(TXmlWriter, AnOverlongStartTagIsRefused) {
  // A single 32,000-byte attribute still fits in one start tag.
  EXPECT_NO_THROW(Xml([](TXmlWriter& x) {
    x.Start("e");
    x.Attribute("a", std::string(32000, 'x'));
    x.CloseEmpty();
  }));
  try {
    // Two 20,000-byte attributes, over 40,000 bytes together, must throw, so the limit lies
    // between these sizes; FAIL catches a run that did not throw.
    Xml([](TXmlWriter& x) {
      x.Start("e");
      x.Attribute("a", std::string(20000, 'x'));
      x.Attribute("b", std::string(20000, 'x'));
      x.CloseEmpty();
    });
    FAIL();
  } catch (const TWorkbookError& e) {
    EXPECT_STREQ(e.what(), "Write XML buffer owerflow");
  }
}
