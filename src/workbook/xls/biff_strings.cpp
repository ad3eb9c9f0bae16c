/*
 * Decodes BIFF string forms from a TByteCursor, and the shared-string table from an SST record
 * split over CONTINUE records. The single-record readers read count and option byte, then
 * characters through ReadChars, with bit 0 of the option byte choosing 16-bit or 8-bit units.
 * Rich-text and phonetic trailers are sized by OptionalParts and skipped after the characters.
 * ReadSharedStringTable reads through TSegmentReader instead, which joins the segments for fixed
 * fields but, in Chars, reads a new option byte at each segment boundary, where the width may
 * change.
 */
#include "workbook/xls/biff_strings.h"

#include <algorithm>

#include "workbook/base/little_endian.h"
#include "workbook/xls/code_page.h"

namespace workbook {
namespace {

// Bytes checks the whole run first, so a short record throws before anything is appended; 8-bit
// characters are widened by value, landing on the first 256 code points.
void ReadChars(TByteCursor& in, uint32_t count, bool wide, std::u16string& out) {
  const auto bytes = in.Bytes(size_t(count) * (wide ? 2 : 1));
  for (uint32_t i = 0; i < count; ++i) out.push_back(wide ? le::U16(&bytes[2 * i]) : bytes[i]);
}

// Reads a string's rich and phonetic headers, returning what to skip after the characters.
size_t OptionalParts(TByteCursor& in, uint8_t options) {
  size_t skip = 0;
  // Bit 0x08 adds a 16-bit run count at 4 bytes per run, bit 0x04 a 32-bit phonetic size; 3 runs
  // and phonetic size 10 give 22 bytes to skip.
  if (options & 0x08) skip += size_t(in.U16()) * 4;
  if (options & 0x04) skip += in.U32();
  return skip;
}

// The SST's segments as one sequence; character runs restart at segment boundaries.
class TSegmentReader {
 public:
  explicit TSegmentReader(const std::vector<std::span<const uint8_t>>& segments)
      : FSegments(segments) {}

  bool AtEnd() {
    SkipEmpty();
    return FSeg >= FSegments.size();
  }

  // Fixed fields continue into the next segment without an option byte.
  bool Read(uint8_t* out, size_t n) {
    while (n > 0) {
      SkipEmpty();
      if (FSeg >= FSegments.size()) return false;
      const size_t take = std::min(n, Avail());
      std::copy_n(FSegments[FSeg].data() + FPos, take, out);
      FPos += take;
      out += take;
      n -= take;
    }
    return true;
  }

  bool Skip(size_t n) {
    while (n > 0) {
      SkipEmpty();
      if (FSeg >= FSegments.size()) return false;
      const size_t take = std::min(n, Avail());
      FPos += take;
      n -= take;
    }
    return true;
  }

  bool Chars(uint32_t count, bool wide, std::u16string& out) {
    while (count > 0) {
      if (Avail() == 0 || (wide && Avail() < 2)) {
        // A 16-bit character is never split: a lone byte at the end is padding.
        if (++FSeg >= FSegments.size()) return false;
        FPos = 0;
        if (Avail() == 0) return false;
        wide = FSegments[FSeg][FPos++] & 1;
        continue;
      }
      const size_t unit = wide ? 2 : 1;
      // Only whole units are taken; with 5 bytes left and wide characters, 2 are read and the odd
      // byte sends the loop to the next segment.
      const uint32_t take = uint32_t(std::min<size_t>(count, Avail() / unit));
      const uint8_t* p = FSegments[FSeg].data() + FPos;
      for (uint32_t i = 0; i < take; ++i) out.push_back(wide ? le::U16(p + 2 * i) : p[i]);
      FPos += take * unit;
      count -= take;
    }
    return true;
  }

 private:
  const std::vector<std::span<const uint8_t>>& FSegments;
  size_t FSeg = 0;
  size_t FPos = 0;

  size_t Avail() const { return FSeg < FSegments.size() ? FSegments[FSeg].size() - FPos : 0; }
  void SkipEmpty() {
    while (FSeg < FSegments.size() && Avail() == 0) {
      ++FSeg;
      FPos = 0;
    }
  }
};

}  // namespace

std::u16string ReadUnicodeString16(TByteCursor& in) {
  const uint16_t count = in.U16();
  const uint8_t options = in.U8();
  const size_t skip = OptionalParts(in, options);
  std::u16string out;
  ReadChars(in, count, options & 1, out);
  // The trailer is skipped only as far as the record goes, so a truncated trailer still returns
  // the text.
  in.Skip(std::min(skip, in.Left()));
  return out;
}

std::u16string ReadUnicodeString8(TByteCursor& in) {
  const uint8_t count = in.U8();
  const uint8_t options = in.U8();
  std::u16string out;
  ReadChars(in, count, options & 1, out);
  return out;
}

std::u16string ReadByteString(TByteCursor& in, bool longCount, uint16_t codePage) {
  const size_t count = longCount ? in.U16() : in.U8();
  return DecodeCodePage(in.Bytes(count), codePage);
}

std::vector<std::u16string> ReadSharedStringTable(
    const std::vector<std::span<const uint8_t>>& segments) {
  std::vector<std::u16string> strings;
  TSegmentReader in(segments);
  uint8_t header[8];
  if (!in.Read(header, 8)) return strings;
  // The count at offset 4 of the header bounds how many strings are read.
  const uint32_t count = le::U32(header + 4);
  while (strings.size() < count && !in.AtEnd()) {
    uint8_t h[3];
    if (!in.Read(h, 3)) break;
    const uint16_t length = le::U16(h);
    const uint8_t options = h[2];
    size_t skip = 0;
    uint8_t extra[4];
    if (options & 0x08) {
      if (!in.Read(extra, 2)) break;
      skip += size_t(le::U16(extra)) * 4;
    }
    if (options & 0x04) {
      if (!in.Read(extra, 4)) break;
      skip += le::U32(extra);
    }
    std::u16string text;
    const bool complete = in.Chars(length, options & 1, text);
    // A string cut short by the end of the data is kept, partly read, before the loop stops.
    strings.push_back(std::move(text));
    if (!complete || !in.Skip(skip)) break;
  }
  return strings;
}

}  // namespace workbook
