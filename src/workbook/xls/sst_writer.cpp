#include "workbook/xls/sst_writer.h"

#include <vector>

#include "workbook/xls/biff_ids.h"

namespace workbook {
namespace {

// Strings of the SST written into records of at most 8224 bytes. A string
// starts in a new CONTINUE record when 15 bytes or fewer are left; characters
// that do not fit continue in a CONTINUE record that repeats the option byte,
// and a 16-bit character is never split between records.
class TSstBuilder {
 public:
  TSstBuilder(TBiffRecordWriter& out, uint32_t count) : FOut(out) {
    FId = biff::rtSST;
    le::Put32(FData, count);
    le::Put32(FData, count);
    FBucketSize = (count / 1027 < 7) ? 8 : count / 1027 + 1;
  }

  void Add(uint32_t index, const TSSTText& text) {
    if (Left() <= 15) Flush();
    if (index % FBucketSize == 0) {
      // Stream position of the string and its offset from its record's header.
      const uint64_t recordStart = FOut.Position();
      const uint32_t offset = uint32_t(4 + FData.size());
      FBuckets.push_back({uint32_t(recordStart + offset), uint16_t(offset)});
    }
    const uint8_t option = text.Wide ? 1 : 0;
    le::Put16(FData, uint16_t(text.Length));
    le::Put8(FData, option);
    const uint32_t unit = text.Wide ? 2 : 1;
    uint32_t done = 0;
    while (done < text.Length) {
      uint32_t fit = Left() / unit;
      if (fit == 0) {
        Flush();
        le::Put8(FData, option);
        continue;
      }
      if (fit > text.Length - done) fit = text.Length - done;
      if (text.Wide) {
        for (uint32_t i = 0; i < fit; ++i) le::Put16(FData, text.At(done + i));
      } else {
        le::PutBytes(FData, text.Data + done, fit);
      }
      done += fit;
    }
  }

  void Finish() {
    Flush();
    std::vector<uint8_t> ext;
    le::Put16(ext, uint16_t(FBucketSize));
    for (const auto& b : FBuckets) {
      le::Put32(ext, b.Position);
      le::Put16(ext, b.Offset);
      le::Put16(ext, 0);
    }
    FOut.Record(biff::rtExtSST, ext);
  }

 private:
  struct TBucket {
    uint32_t Position;
    uint16_t Offset;
  };

  TBiffRecordWriter& FOut;
  uint16_t FId;
  std::vector<uint8_t> FData;
  uint32_t FBucketSize;
  std::vector<TBucket> FBuckets;

  uint32_t Left() const { return biff::kMaxRecordData - uint32_t(FData.size()); }

  void Flush() {
    FOut.Single(FId, FData.data(), FData.size());
    FId = biff::rtContinue;
    FData.clear();
  }
};

}  // namespace

void WriteSharedStrings(TBiffRecordWriter& out, const TXc12DataSST& sst) {
  const uint32_t count = sst.Count();
  TSstBuilder builder(out, count);
  for (uint32_t i = 0; i < count; ++i) {
    if (sst.IsFreed(i))
      builder.Add(i, TSSTText{});
    else
      builder.Add(i, sst.Text(i));
  }
  builder.Finish();
}

}  // namespace workbook
