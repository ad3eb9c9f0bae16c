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
      if (entry.second > 0) {
        ASSERT_EQ(entry.first, position);
      }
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

// A table read from an xlsx file holds the escaped form; adding the literal
// text afterwards escapes it the same way and finds that entry.
TEST(SharedStrings, AddAfterReadingFindsTheEscapedEntriesOfTheFile) {
  TXc12DataSST sst;
  sst.Append(u"plain");
  sst.Append(u"_x005F_x0041_");
  sst.SetEscapeOnAdd(true);
  EXPECT_EQ(sst.Add(u"_x0041_"), 1u);
  EXPECT_EQ(sst.Add(u"plain"), 0u);
  EXPECT_EQ(sst.RefCount(1), 1u);
  EXPECT_EQ(sst.Count(), 2u);
}

TEST(SharedStrings, KeepsLengthsUpToTheLengthFieldAndRefusesLonger) {
  TXc12DataSST sst;
  EXPECT_THROW(sst.Add(std::u16string(65536, u'a')), TWorkbookError);
  for (size_t length : {0, 1, 62, 63, 64, 300, 65535}) {
    const std::u16string narrow(length, u'a');
    const std::u16string wide(length, u'\u4E00');
    EXPECT_EQ(sst.Text(sst.Add(narrow)).ToU16(), narrow);
    EXPECT_EQ(sst.Text(sst.Add(wide)).ToU16(), wide);
  }
}

// A table sized up front takes exactly that many new texts without growing its
// index; one more grows it, and every text stays where it was put.
TEST(SharedStrings, ReservedTableHoldsItsTextsAcrossTheGrowthBoundary) {
  constexpr uint32_t kReserved = 5000;
  TXc12DataSST sst;
  sst.Reserve(kReserved);
  auto text = [](uint32_t i) {
    const std::string digits = std::to_string(i);
    return u"row " + std::u16string(digits.begin(), digits.end());
  };
  ASSERT_EQ(sst.Add(text(0)), 0u);
  const size_t reservedBytes = sst.MemoryBytes();
  for (uint32_t i = 1; i < kReserved; ++i) ASSERT_EQ(sst.Add(text(i)), i);
  EXPECT_EQ(sst.MemoryBytes(), reservedBytes);  // one page of records, no index growth
  for (uint32_t i = kReserved; i < 3 * kReserved; ++i) ASSERT_EQ(sst.Add(text(i)), i);
  EXPECT_GT(sst.MemoryBytes(), reservedBytes);
  for (uint32_t i = 0; i < 3 * kReserved; ++i) {
    ASSERT_EQ(sst.Find(text(i)), i);
    ASSERT_EQ(sst.Add(text(i)), i);
    ASSERT_EQ(sst.RefCount(i), 2u);
  }
  // Reserving less than the table holds changes nothing.
  sst.Reserve(10);
  EXPECT_EQ(sst.Find(text(7)), 7);
}

// Texts that differ in one character anywhere (hashing works in steps of eight
// bytes with a shorter tail) and texts that differ only in width are told apart.
TEST(SharedStrings, TextsDifferingInOneCharacterGetTheirOwnEntries) {
  TXc12DataSST sst;
  std::map<std::u16string, uint32_t> positions;
  for (size_t length = 1; length <= 20; ++length)
    for (size_t at = 0; at < length; ++at)
      for (char16_t c : {u'b', u'\u00E9', u'\u0101'}) {
        std::u16string text(length, u'a');
        text[at] = c;
        positions.emplace(text, sst.Add(text));
      }
  positions.emplace(std::u16string(), sst.Add(u""));
  EXPECT_EQ(sst.Count(), positions.size());
  for (const auto& [text, position] : positions) {
    EXPECT_EQ(sst.Text(position).ToU16(), text);
    EXPECT_EQ(sst.Find(text), position);
  }
}

// Long texts fill record pages to their end: each must still come back whole,
// be found again, and a freed position must take a longer text as well.
TEST(SharedStrings, LongTextsAcrossRecordPagesAndReuseOfAShorterRecord) {
  TXc12DataSST sst;
  std::vector<std::u16string> texts;
  for (int i = 0; i < 120; ++i) {
    std::u16string text(30000 + 13 * i,
                        static_cast<char16_t>(i % 2 ? u'\u4E00' + i : u'a' + i % 26));
    text += static_cast<char16_t>(u'0' + i % 10);
    texts.push_back(text);
    ASSERT_EQ(sst.Add(text), static_cast<uint32_t>(i));
    ASSERT_EQ(sst.Add(texts[i / 2]), static_cast<uint32_t>(i / 2));  // a duplicate in between
  }
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(sst.Text(uint32_t(i)).ToU16(), texts[i]);

  const uint32_t small = sst.Add(u"short");
  sst.Release(small);
  const std::u16string longer(1000, u'z');
  EXPECT_EQ(sst.Add(longer), small);
  EXPECT_EQ(sst.Text(small).ToU16(), longer);
  EXPECT_EQ(sst.Find(longer), small);
  EXPECT_EQ(sst.Text(small - 1).ToU16(), texts.back());
}
