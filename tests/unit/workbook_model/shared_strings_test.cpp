#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "workbook/base/workbook_error.h"
#include "workbook/model/xc12_data_sst.h"

using namespace workbook;

TEST(SharedStrings, EqualTextsShareOneEntryWithACountPerReference) {
  TXc12DataSST sst;
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(sst.Add(u"same"), 0u);
  EXPECT_EQ(sst.Count(), 1u);
  EXPECT_EQ(sst.RefCount(0), 100000u);
  EXPECT_EQ(sst.Add(u"Same"), 1u);  // letter case matters

  // Counts beyond 16 bits go down again to the entry's release.
  for (int i = 0; i < 100000 - 65534; ++i) sst.Release(0);
  EXPECT_EQ(sst.RefCount(0), 65534u);
  for (int i = 0; i < 65533; ++i) sst.Release(0);
  EXPECT_EQ(sst.RefCount(0), 1u);
  sst.Release(0);
  EXPECT_TRUE(sst.IsFreed(0));
}

TEST(SharedStrings, StoresEightBitCharactersWhenEveryCharacterFits) {
  TXc12DataSST sst;
  const uint32_t latin = sst.Add(u"Gr\u00FC\u00DFe \u00FF");
  const uint32_t wide = sst.Add(u"\u0100 \u20AC \U0001F600");
  EXPECT_FALSE(sst.Text(latin).Wide);
  EXPECT_EQ(sst.Text(latin).ToU16(), u"Gr\u00FC\u00DFe \u00FF");
  EXPECT_TRUE(sst.Text(wide).Wide);
  EXPECT_EQ(sst.Text(wide).ToU16(), u"\u0100 \u20AC \U0001F600");
  // Same characters, different widths would not be found as equal otherwise.
  EXPECT_EQ(sst.Find(u"Gr\u00FC\u00DFe \u00FF"), latin);
}

TEST(SharedStrings, EscapesLiteralOoxmlEscapesOnlyForXlsx) {
  TXc12DataSST sst;
  sst.SetEscapeOnAdd(true);
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"_x0041_", u"_x005F_x0041_"},
      {u"a_xABCD_b_x12_", u"a_x005F_xABCD_b_x12_"},
      {u"_x005F_x0041_", u"_x005F_x005F_x005F_x0041_"},
      {u"_x00", u"_x00"},
      {u"plain", u"plain"},
  };
  for (const auto& [in, stored] : cases) EXPECT_EQ(sst.Text(sst.Add(in)).ToU16(), stored);

  TXc12DataSST xls;
  EXPECT_EQ(xls.Text(xls.Add(u"_x0041_")).ToU16(), u"_x0041_");
}

TEST(SharedStrings, ReleasedEntriesAreFreedAndTheirPositionReused) {
  TXc12DataSST sst;
  const uint32_t a = sst.Add(u"a rather long text");
  sst.Add(u"a rather long text");
  const uint32_t b = sst.Add(u"b");
  sst.Release(a);
  EXPECT_FALSE(sst.IsFreed(a));
  sst.Release(a);
  EXPECT_TRUE(sst.IsFreed(a));
  EXPECT_EQ(sst.FreedCount(), 1u);
  EXPECT_EQ(sst.Find(u"a rather long text"), -1);
  EXPECT_EQ(sst.Text(a).Length, 0u);
  // The next new text takes the freed position; b stays where it was.
  EXPECT_EQ(sst.Add(u"c"), a);
  EXPECT_EQ(sst.Text(a).ToU16(), u"c");
  EXPECT_EQ(sst.Text(b).ToU16(), u"b");
  EXPECT_EQ(sst.Count(), 2u);
  EXPECT_EQ(sst.FreedCount(), 0u);
}

// Adds and releases in random order through several index growths: every live
// text must stay findable at its position.
TEST(SharedStrings, IndexStaysConsistentUnderChurn) {
  std::mt19937 random(7);
  TXc12DataSST sst;
  std::map<std::u16string, std::pair<uint32_t, int>> live;  // text -> position, references
  for (int step = 0; step < 60000; ++step) {
    const std::string digits = std::to_string(random() % 5000);
    const std::u16string text = u"t" + std::u16string(digits.begin(), digits.end());
    if (random() % 3 != 0 || live.find(text) == live.end()) {
      const uint32_t position = sst.Add(text);
      auto& entry = live[text];
      if (entry.second > 0) ASSERT_EQ(entry.first, position);
      entry = {position, entry.second + 1};
    } else {
      auto it = live.find(text);
      sst.Release(it->second.first);
      if (--it->second.second == 0) live.erase(it);
    }
  }
  uint32_t freed = 0;
  for (uint32_t p = 0; p < sst.Count(); ++p) freed += sst.IsFreed(p);
  EXPECT_EQ(sst.Count() - freed, live.size());
  for (const auto& [text, entry] : live) {
    EXPECT_EQ(sst.Find(text), entry.first);
    EXPECT_EQ(sst.RefCount(entry.first), static_cast<uint32_t>(entry.second));
  }
}

TEST(SharedStrings, AppendKeepsDuplicatesForReaders) {
  TXc12DataSST sst;
  EXPECT_EQ(sst.Append(u"x"), 0u);
  EXPECT_EQ(sst.Append(u"x"), 1u);
  EXPECT_EQ(sst.RefCount(1), 0u);
  EXPECT_EQ(sst.Add(u"x"), 0u);
}

TEST(SharedStrings, KeepsLengthsUpToTheLengthFieldAndRefusesLonger) {
  TXc12DataSST sst;
  EXPECT_THROW(sst.Add(std::u16string(65536, u'a')), WorkbookError);
  for (size_t length : {0, 1, 62, 63, 64, 300, 65535}) {
    const std::u16string narrow(length, u'a');
    const std::u16string wide(length, u'\u4E00');
    EXPECT_EQ(sst.Text(sst.Add(narrow)).ToU16(), narrow);
    EXPECT_EQ(sst.Text(sst.Add(wide)).ToU16(), wide);
  }
}
