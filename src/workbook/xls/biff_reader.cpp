/*
 * Decodes an xls file into a TXLSWorkbook. Read takes the BIFF stream out of a compound file, or
 * uses the bytes as they are, and picks BIFF8 or older handling from the first BOF. It then walks
 * the globals substream and each sheet substream that the BOUNDSHEET offsets name, or the one
 * single-sheet stream. Every record passes through Next and Handle, which count records and rewrap
 * failures with the record number, id and offset. Cell records feed a TBiffCellTarget. For BIFF8,
 * every other record is kept in the BIFF state's item lists in file order, with generated items
 * and group markers at the places of the records the model holds.
 */
#include "workbook/xls/biff_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "workbook/base/little_endian.h"
#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"
#include "workbook/cfb/compound_file_reader.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff5.h"
#include "workbook/xls/biff_cell_target.h"
#include "workbook/xls/biff_ids.h"
#include "workbook/xls/biff_record_reader.h"
#include "workbook/xls/biff_strings.h"
#include "workbook/xls/empty_workbook.h"
#include "workbook/xls/rk_number.h"

namespace workbook {
namespace {

using namespace biff;

// Limits on BOUNDSHEET entries and on BOF nesting inside raw substreams, and the build number
// written into the kept globals BOF.
constexpr size_t kMaxSheets = 32767;
constexpr int kMaxNesting = 8;
constexpr uint16_t kBuildNumber = 6319;

// An error already carrying the record it happened in.
class TRecordError : public TWorkbookError {
 public:
  using TWorkbookError::TWorkbookError;
};

// One BOUNDSHEET of the globals.
struct TSheetEntry {
  uint32_t Offset = 0;
  // Visibility from the low two bits of the option byte, clamped to 2 when the sheet is created.
  uint8_t State = 0;
  // 0 for a worksheet; older files read only these, and types 1 and 6 are refused.
  uint8_t Type = 0;
  std::u16string Name;
  // Set by ReadSheets; stays null for an older-version entry that is skipped.
  TXLSWorksheet* Sheet = nullptr;
};

// The formula being read: its records and where its cached result goes.
struct TPendingFormula {
  // Format -1 means no format from the file, as for Excel 2.1 cells or XF 15.
  int Row = 0, Col = 0, Format = -1;
  // True between a FORMULA whose cached result is text and the STRING record that holds that text.
  bool AwaitsString = false;
  // Collects the FORMULA record and each SHRFMLA, ARRAY, TABLE, CONTINUE and STRING that follows
  // it, plus the cached cell values; it moves to the sheet state when the formula is finished.
  TBiffFormula Formula;
};

// Cached result of a FORMULA record: a number unless the last two bytes are 0xFFFF.
enum class TResultKind { Number, String, Boolean, Error, Empty };

// r must hold at least 8 bytes. A finite double never has both of bytes 6-7 equal to 0xFF, so any
// real number reads as Number. For example, bytes 01 00 01 00 00 00 FF FF give Boolean, and
// StartFormula takes the value from r[2] = 1.
TResultKind ResultKind(std::span<const uint8_t> r) {
  if (r[6] != 0xFF || r[7] != 0xFF) return TResultKind::Number;
  switch (r[0]) {
    case 0:
      return TResultKind::String;
    case 1:
      return TResultKind::Boolean;
    case 2:
      return TResultKind::Error;
    default:
      return TResultKind::Empty;
  }
}

// Holds the state of one read: the workbook being filled, the BIFF stream, the version flags and
// the BOUNDSHEET entries.
class TBiffReader {
 public:
  explicit TBiffReader(TXLSWorkbook& workbook) : FWorkbook(workbook) {}

  void Read(std::span<const uint8_t> bytes) {
    // For compound files FStream points into this vector, so it must live until Read returns.
    std::vector<uint8_t> streamData;
    // Without a compound file the kept storage is an empty root.
    TCompoundEntry extra = TCompoundEntry::MakeStorage(u"Root Entry");
    bool compound = IsCompoundFile(bytes);
    if (compound) {
      extra = ReadCompoundFile(bytes);
      TCompoundEntry* stream = extra.Find(u"Workbook");
      if (!stream) stream = extra.Find(u"Book");
      // A password-protected xlsx package travels in a compound file.
      if (!stream && extra.Find(u"EncryptedPackage"))
        throw TWorkbookError("The workbook is password protected");
      if (!stream || stream->IsStorage()) throw TWorkbookError("The file is not an Excel workbook");
      streamData = std::move(stream->Data);
      // The BIFF stream is taken out of the kept storage, so only the file's other streams and
      // storages remain in it.
      extra.Remove(u"Workbook");
      extra.Remove(u"Book");
      FStream = streamData;
    } else {
      FStream = bytes;
    }
    // The first record header has the id at bytes 0-1 and the BIFF version at bytes 4-5, the first
    // data word of the BOF; a stream too short for either field gives 0 there and is rejected
    // below.
    const uint16_t firstId = FStream.size() >= 4 ? le::U16(FStream.data()) : 0;
    const uint16_t version = FStream.size() >= 6 ? le::U16(FStream.data() + 4) : 0;
    FWorkbook.Clear();
    // Only BOF version 0x0600 is BIFF8 and gets a fresh state that stores records; a BIFF5 BOF or
    // a BOF2/3/4 single-sheet stream uses the built-in empty state and styles instead.
    if (firstId == rtBOF && version == 0x0600) {
      FBiff8 = true;
      auto state = std::make_unique<TBIFF5>();
      FState = state.get();
      FWorkbook.SetBiffState(std::move(state));
    } else if (firstId == rtBOF || firstId == rtBOF2 || firstId == rtBOF3 || firstId == rtBOF4) {
      // Older versions are kept as values on the built-in BIFF8 styles.
      FWorkbook.SetBiffState(BuildEmptyBiffState());
      FState = BiffOf(FWorkbook);
      SetBuiltInXlsStyles(FWorkbook.StyleSheet());
      FState->ExtraStorage.Children.clear();
      FState->ReadFromOlderFormat = true;
    } else {
      throw TWorkbookError("The file is not an Excel workbook");
    }
    FState->ExtraStorage = std::move(extra);
    // Only the rtBOF id opens a workbook stream with BOUNDSHEET-led substreams; the older ids
    // start a single-sheet stream.
    if (firstId == rtBOF)
      ReadWorkbookStream();
    else
      ReadSingleSheetStream();
    // A workbook stream with no sheet, or with every sheet skipped, still ends with one sheet.
    if (FWorkbook.SheetCount() == 0) FWorkbook.AddSheet(u"Sheet1");
  }

 private:
  TXLSWorkbook& FWorkbook;
  TBIFF5* FState = nullptr;
  std::span<const uint8_t> FStream;
  bool FBiff8 = false;
  // Code page for byte strings until a CODEPAGE record changes it.
  uint16_t FCodePage = 1252;
  // Count of records read so far, shown in error messages.
  size_t FRecordNo = 0;
  std::vector<TSheetEntry> FSheets;

  // ---- record loop and error wrapping ------------------------------------

  [[noreturn]] void Wrap(uint16_t id, size_t offset, const std::exception& e) const {
    // For example, a failure in record id 0x0203 at offset 0x4A0 after 12 records reads "Error on
    // reading record # 12, 0203 Offs: 000004A0", then CR and the cause.
    char head[80];
    std::snprintf(head, sizeof head, "Error on reading record # %zu, %.4X Offs: %.8zX", FRecordNo,
                  unsigned(id), offset);
    throw TRecordError(std::string(head) + "\r" + e.what());
  }

  TBiffRecordView Next(TBiffRecordReader& in) {
    // Id and offset are taken before in.Next, so a failing read still reports where the record
    // began.
    const uint16_t id = in.PeekId();
    const size_t offset = in.Offset();
    try {
      TBiffRecordView r = in.Next();
      // Counted only after a successful read, so a failing read reports the number of records read
      // before it.
      ++FRecordNo;
      return r;
    } catch (const TRecordError&) {
      throw;
    } catch (const std::exception& e) {
      Wrap(id, offset, e);
    }
  }

  template <class F>
  void Handle(const TBiffRecordView& r, const TBiffRecordReader& in, F&& handle) {
    try {
      handle();
    } catch (const TRecordError&) {
      throw;
    } catch (const std::exception& e) {
      --FRecordNo;  // the number of the record that failed, counted from 0
      Wrap(r.Id, in.Offset(), e);
    }
  }

  // XF 15 maps to -1, meaning no format; any other index keeps its low 12 bits and shifts up by
  // one, so XF 0 gives 1, XF 16 gives 17, and 0x1010 also gives 17.
  static int FormatOfXf(uint16_t xf) { return xf == 15 ? -1 : int(xf & 0x0FFF) + 1; }
  // Only BIFF8 files yield formats, since only they have their XF records read into the style
  // sheet; older files give -1.
  int Format(uint16_t xf) const { return FBiff8 ? FormatOfXf(xf) : -1; }

  // ---- workbook globals ----------------------------------------------------

  void ReadWorkbookStream() {
    // Globals start at offset 0 and must be read first, because the BOUNDSHEET entries and the SST
    // come from them.
    TBiffRecordReader in(FStream, 0);
    ReadGlobals(in);
    ReadSheets();
    // Runs after ReadSheets because it checks name tabs against the sheet count.
    if (FBiff8) AdoptFilterNames();
  }

  // When the only names of the workbook are the _FilterDatabase names of
  // sheet autofilters over the workbook's own sheets (as this library and
  // spreadsheet programs write them), they become the sheets' filter ranges
  // and are written anew, so sheets added later get theirs beside them.
  // Any other name or reference leaves the records as they are.
  void AdoptFilterNames() {
    auto& g = FState->Globals;
    const TBiffItem* supBook = nullptr;
    const TBiffItem* externSheet = nullptr;
    std::vector<const TBiffItem*> names;
    // The scan gives up and leaves every record as it is on a second SUPBOOK or EXTERNSHEET, on a
    // SUPBOOK of any other form, or on any EXTERNNAME.
    for (const TBiffItem& item : g) {
      if (item.Kind != TBiffItemKind::Stored) continue;
      if (item.Id == rtSupBook) {
        if (supBook || item.Data.size() != 4 || le::U16(item.Data.data() + 2) != 0x0401) return;
        supBook = &item;
      } else if (item.Id == rtExternSheet) {
        if (externSheet) return;
        externSheet = &item;
      } else if (item.Id == rtName) {
        names.push_back(&item);
      } else if (item.Id == rtExternName) {
        return;
      }
    }
    // All three kinds must be present, with at least one NAME.
    if (names.empty() || !supBook || !externSheet) return;
    const std::vector<uint8_t>& x = externSheet->Data;
    if (x.size() < 2) return;
    const size_t refs = le::U16(x.data());
    // EXTERNSHEET is a 2-byte count followed by 6-byte XTI entries, so 2 refs need exactly 14
    // bytes.
    if (x.size() != 2 + 6 * refs) return;
    std::vector<std::pair<int, TXLSDimension>> filters;
    for (const TBiffItem* name : names) {
      const std::vector<uint8_t>& d = name->Data;
      // Built-in name 0x0D of one character, an 11-byte area reference, local to a sheet.
      if (d.size() != 16 + 11 || !(le::U16(d.data()) & 0x0020) || d[3] != 1 ||
          le::U16(d.data() + 4) != 11 || d[14] != 0 || d[15] != 0x0D || (d[16] & 0x1F) != 0x1B)
        return;
      // Bytes 8-9 hold the 1-based sheet of a local name; a 0 there gives -1 and is refused.
      const int tab = le::U16(d.data() + 8) - 1;
      // The XTI index follows the one-byte token at offset 16.
      const size_t ref = le::U16(d.data() + 17);
      if (tab < 0 || tab >= FWorkbook.SheetCount() || ref >= refs) return;
      const uint8_t* xti = x.data() + 2 + 6 * ref;
      // The XTI must name SUPBOOK 0 and a single sheet equal to the name's own sheet.
      if (le::U16(xti) != 0 || le::U16(xti + 2) != tab || le::U16(xti + 4) != tab) return;
      // Rows are full 16-bit fields; the column fields have their high byte masked off.
      TXLSDimension range{le::U16(d.data() + 19), le::U16(d.data() + 21),
                          le::U16(d.data() + 23) & 0xFF, le::U16(d.data() + 25) & 0xFF};
      if (range.LastRow < range.FirstRow || range.LastCol < range.FirstCol) return;
      filters.emplace_back(tab, range);
    }
    // Sheets change only after every name has passed, so a rejected name leaves the workbook
    // untouched.
    for (const auto& [tab, range] : filters) FWorkbook.Sheet(tab).AutoFilter = range;
    // The SUPBOOK's slot becomes the Names group marker, so the group keeps its place in the
    // globals order; the EXTERNSHEET and NAME records are then dropped.
    auto at =
        std::find_if(g.begin(), g.end(), [supBook](const TBiffItem& i) { return &i == supBook; });
    *at = TBiffItem::Marker(TBiffGroup::Names);
    std::erase_if(g, [](const TBiffItem& i) {
      return i.Kind == TBiffItemKind::Stored && (i.Id == rtExternSheet || i.Id == rtName);
    });
  }

  // Copies the bytes, since the record view points into the stream.
  void Store(std::vector<TBiffItem>& items, const TBiffRecordView& r) {
    items.push_back(TBiffItem::Stored(r.Id, {r.Data.begin(), r.Data.end()}));
  }

  // Appends only while `added` is false, so repeated records leave a single entry at the position
  // of the first one.
  static void AddOnce(std::vector<TBiffItem>& items, bool& added, TBiffItem item) {
    if (!added) items.push_back(std::move(item));
    added = true;
  }

  void ReadGlobals(TBiffRecordReader& in) {
    auto& g = FState->Globals;
    // Each flag makes its marker or generated record appear once, at the first matching record.
    bool sheetsMarker = false, sstMarker = false, tabId = false, dateMode = false, ended = false;
    bool first = true;
    while (!in.AtEnd() && !ended) {
      const TBiffRecordView r = Next(in);
      Handle(r, in, [&] {
        // The first record must be the globals BOF; for BIFF8 it is kept with bytes 4-5 of its
        // data, the build field, set to kBuildNumber.
        if (first) {
          GlobalsBof(r);
          first = false;
          if (FBiff8) Store(g, r), le::Set16(g.back().Data.data() + 4, kBuildNumber);
          return;
        }
        switch (r.Id) {
          case rtFilePass:
            throw TWorkbookError("The workbook is password protected");
          case rtCodePage:
            if (r.Data.size() >= 2) FCodePage = le::U16(r.Data.data());
            if (FBiff8) Store(g, r);
            break;
          case rtDateMode:
            // Any nonzero value selects the 1904 date system; a record shorter than 2 bytes sets
            // the 1900 system.
            FWorkbook.Settings().Date1904 = r.Data.size() >= 2 && le::U16(r.Data.data()) != 0;
            if (FBiff8) AddOnce(g, dateMode, TBiffItem::Generated(rtDateMode));
            break;
          case rtTabId:
            if (FBiff8) AddOnce(g, tabId, TBiffItem::Generated(rtTabId));
            break;
          case rtBoundSheet:
            BoundSheet(r);
            if (FBiff8) AddOnce(g, sheetsMarker, TBiffItem::Marker(TBiffGroup::Sheets));
            break;
          case rtSST:
            SharedStrings(in, r);
            if (FBiff8) AddOnce(g, sstMarker, TBiffItem::Marker(TBiffGroup::SharedStrings));
            break;
          // EXTSST and the CONTINUE records after it are neither stored nor described.
          case rtExtSST:
            while (in.PeekId() == rtContinue) Next(in);
            break;
          case rtEOF:
            ended = true;
            break;
          // Every other BIFF8 globals record is kept as is; fonts, formats, XFs and the first
          // WINDOW1 are also read into the model.
          default:
            if (FBiff8) {
              Store(g, r);
              Describe(r);
            }
        }
      });
    }
    // Older versions keep no globals records; their content exists only in the model.
    if (!FBiff8) return;
    // Groups the file did not have go before the closing EOF.
    if (!sheetsMarker) g.push_back(TBiffItem::Marker(TBiffGroup::Sheets));
    if (!sstMarker) g.push_back(TBiffItem::Marker(TBiffGroup::SharedStrings));
    // The globals list always ends with its own EOF, because the file's EOF is never stored.
    g.push_back(TBiffItem::Stored(rtEOF, {}));
  }

  void GlobalsBof(const TBiffRecordView& r) {
    // The BOF must be 4 to 256 bytes long, and its sheet type at data bytes 2-3 must be globals.
    if (r.Id != rtBOF) ThrowBadRecord();
    if (r.Data.size() > 256) throw TWorkbookError("Invalid BOF size");
    if (r.Data.size() < 4) ThrowBadRecord();
    const uint16_t type = le::U16(r.Data.data() + 2);
    CheckSheetType(type);
    if (type != bofGlobals) ThrowBadRecord();
  }

  static void CheckSheetType(uint16_t type) {
    // Workspace BOFs are refused with their own message; only the globals, worksheet and chart
    // types pass.
    if (type == bofWorkspace) throw TWorkbookError("BIFF4 Workbook unhandled");
    if (type != bofGlobals && type != bofWorksheet && type != bofChart)
      throw TWorkbookError("Invalid sheet type in file");
  }

  void BoundSheet(const TBiffRecordView& r) {
    // Once kMaxSheets entries exist, the next BOUNDSHEET fails.
    if (FSheets.size() >= kMaxSheets) ThrowBadRecord();
    TByteCursor c(r.Data);
    TSheetEntry e;
    e.Offset = c.U32();
    e.State = c.U8() & 3;
    e.Type = c.U8();
    e.Name = FBiff8 ? ReadUnicodeString8(c) : ReadByteString(c, false, FCodePage);
    if (e.Type == 1 || e.Type == 6) throw TWorkbookError("Invalid sheet type in file");
    FSheets.push_back(std::move(e));
  }

  void SharedStrings(TBiffRecordReader& in, const TBiffRecordView& r) {
    // The SST record and every CONTINUE record after it form one segment list, because a string
    // may be split across records.
    std::vector<std::span<const uint8_t>> segments{r.Data};
    while (in.PeekId() == rtContinue) segments.push_back(Next(in).Data);
    TXc12DataSST& sst = FWorkbook.SST();
    for (const auto& text : ReadSharedStringTable(segments))
      sst.Append(std::u16string_view(text).substr(0, TXc12DataSST::kMaxLength));
  }

  // Model content taken from records that are otherwise kept as they are.
  void Describe(const TBiffRecordView& r) {
    TByteCursor c(r.Data);
    TXc12DataStyleSheet& styles = FWorkbook.StyleSheet();
    switch (r.Id) {
      case rtFont: {
        // The first FONT clears the default fonts, so the file's list replaces them instead of
        // adding to them; FORMAT and XF do the same below.
        if (!FReadFonts) styles.Fonts.clear(), FReadFonts = true;
        TXc12Font font;
        // Height is in twentieths of a point, so 240 gives 12.0.
        font.Size = c.U16() / 20.0;
        const uint16_t options = c.U16();
        font.Italic = options & 0x02;
        font.Strike = options & 0x08;
        font.Color = TXc12Color{TXc12Color::Indexed, c.U16(), 0};
        font.Weight = c.U16();
        // A weight of 700 or more counts as bold; 400 does not.
        font.Bold = font.Weight >= 700;
        font.Escapement = uint8_t(c.U16());
        font.Underline = c.U8();
        font.Family = c.U8();
        font.Charset = c.U8();
        c.Skip(1);
        font.Scheme = 0;
        font.Name = ToUtf8(ReadUnicodeString8(c));
        styles.Fonts.push_back(std::move(font));
        break;
      }
      case rtFormat: {
        if (!FReadFormats) styles.NumberFormats.clear(), FReadFormats = true;
        const uint16_t id = c.U16();
        // A repeated format id overwrites the earlier string.
        styles.NumberFormats[id] = ToUtf8(ReadUnicodeString16(c));
        break;
      }
      case rtXF: {
        // The first XF empties both XF lists before the file's XFs are appended.
        if (!FReadXFs) styles.CellXFs.clear(), styles.StyleXFs.clear(), FReadXFs = true;
        TXc12XF xf;
        xf.FontId = c.U16();
        xf.NumFmtId = c.U16();
        const uint16_t protection = c.U16();
        xf.Locked = protection & 1;
        xf.Hidden = protection & 2;
        c.Skip(3);
        xf.Applied = c.U8();
        styles.CellXFs.push_back(xf);
        break;
      }
      case rtWindow1: {
        // Only the first WINDOW1 sets the view; later ones are kept only as records.
        if (FReadWindow) break;
        FReadWindow = true;
        TXLSWorkbookView v;
        v.XWindow = int16_t(c.U16());
        v.YWindow = int16_t(c.U16());
        v.WindowWidth = c.U16();
        v.WindowHeight = c.U16();
        c.Skip(2);
        v.ActiveTab = c.U16();
        v.FirstSheet = c.U16();
        c.Skip(2);
        v.TabRatio = c.U16();
        FWorkbook.Settings().Views = {v};
        break;
      }
      default:
        break;
    }
  }

  // Each flag marks that the file's own list has begun replacing the defaults.
  bool FReadFonts = false, FReadFormats = false, FReadXFs = false, FReadWindow = false;

  // ---- sheets ------------------------------------------------------------

  void ReadSheets() {
    std::vector<TSheetEntry*> byOffset;
    for (auto& e : FSheets) {
      if (!FBiff8 && e.Type != 0) continue;  // charts of older versions cannot be kept
      e.Sheet = &FWorkbook.AddSheet(e.Name);
      // Sheets are added in BOUNDSHEET order, so tab order follows the file even though substreams
      // are read in offset order.
      e.Sheet->State = TSheetState(e.State > 2 ? 2 : e.State);
      byOffset.push_back(&e);
    }
    // The stable sort keeps file order for equal offsets; the overlap check then rejects the
    // second of them.
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [](auto* a, auto* b) { return a->Offset < b->Offset; });
    size_t end = 0;
    for (size_t i = 0; i < byOffset.size(); ++i) {
      TSheetEntry& e = *byOffset[i];
      // Substreams must not overlap, so that no record is read twice.
      if (e.Offset < end || e.Offset >= FStream.size()) {
        // ThrowBadRecord is thrown and caught here only to wrap its message with the BOUNDSHEET id
        // and the bad offset.
        try {
          ThrowBadRecord();
        } catch (const std::exception& ex) {
          Wrap(rtBoundSheet, e.Offset, ex);
        }
      }
      TBiffRecordReader in(FStream, e.Offset);
      ReadSheet(in, e);
      // The next substream must start at or after the point where this one's EOF ended.
      end = in.Offset();
    }
  }

  void ReadSheet(TBiffRecordReader& in, TSheetEntry& e) {
    TBIFF5Sheet* state = nullptr;
    // Only BIFF8 sheets get a record list; older sheets keep only model content.
    if (FBiff8) {
      auto s = std::make_unique<TBIFF5Sheet>();
      s->SheetType = e.Type;
      state = s.get();
      e.Sheet->BiffSheet = std::move(s);
    }
    const TBiffRecordView bof = Next(in);
    uint16_t type = 0;
    // The substream must open with a non-globals BOF of at least 4 bytes.
    Handle(bof, in, [&] {
      if (bof.Id != rtBOF || bof.Data.size() < 4) ThrowBadRecord();
      type = le::U16(bof.Data.data() + 2);
      CheckSheetType(type);
      if (type == bofGlobals) ThrowBadRecord();
    });
    if (state) Store(state->Records, bof);
    // Chart sheets are kept record by record, with no cell decoding, up to the EOF that closes
    // their BOF.
    if (type == bofChart) {
      ReadRaw(in, state ? &state->Records : nullptr, 1);
      return;
    }
    ReadCells(in, *e.Sheet, state);
  }

  // Records up to the EOF that closes `depth` open BOFs, kept as they are.
  void ReadRaw(TBiffRecordReader& in, std::vector<TBiffItem>* items, int depth) {
    // Depth counts open BOFs. Starting at 1, the records BOF, EOF, EOF take it to 2, 1, 0, and
    // reading stops; a ninth open BOF fails.
    while (depth > 0) {
      const TBiffRecordView r = Next(in);
      Handle(r, in, [&] {
        if (r.Id == rtBOF && ++depth > kMaxNesting) ThrowBadRecord();
      });
      if (r.Id == rtEOF) --depth;
      if (items) Store(*items, r);
    }
  }

  // ---- cells ---------------------------------------------------------------

  void ReadCells(TBiffRecordReader& in, TXLSWorksheet& sheet, TBIFF5Sheet* state) {
    // Without a sheet state (older files), kept records go to a scratch list that is thrown away.
    TBiffCellTarget target(sheet, FWorkbook.SST());
    std::vector<TBiffItem> scratch;
    std::vector<TBiffItem>& items = state ? state->Records : scratch;
    std::optional<TPendingFormula> pending;
    bool cellsMarker = false, dimensions = false, ended = false;
    // Before the first ROW or cell record, this adds a generated DIMENSIONS (unless one was
    // already placed) and the Cells group marker, so records kept afterwards follow the cells.
    auto cellArea = [&] {
      if (!cellsMarker) {
        if (!dimensions) items.push_back(TBiffItem::Generated(rtDimensions)), dimensions = true;
        items.push_back(TBiffItem::Marker(TBiffGroup::Cells));
        cellsMarker = true;
      }
    };
    while (!ended) {
      const TBiffRecordView r = Next(in);
      Handle(r, in, [&] {
        // A formula stays open while its follow-up records arrive; any other record, EOF included,
        // closes it first, so its cached result and records are complete before that record is
        // handled.
        if (pending && !BelongsToFormula(r.Id, *pending))
          FinishFormula(*pending, target, state), pending.reset();
        switch (r.Id) {
          case rtBOF:
            Store(items, r);
            // An embedded chart's BOF and its records up to the closing EOF are kept as they are.
            ReadRaw(in, &items, 1);  // an embedded chart
            return;
          case rtIndex:
          case rtDbCell:
            return;
          case rtDimensions:
            // The file's DIMENSIONS is replaced by one generated item at the place of the first.
            if (!dimensions) items.push_back(TBiffItem::Generated(rtDimensions));
            dimensions = true;
            return;
          case rtRow:
            cellArea();
            if (FBiff8) RowSettings(r, sheet);
            // Only 16-byte ROW records are kept, keyed by row number; a later ROW for the same row
            // replaces the earlier one.
            if (state && r.Data.size() == 16) {
              std::array<uint8_t, 16> bytes;
              std::copy(r.Data.begin(), r.Data.end(), bytes.begin());
              state->RowRecords[le::U16(r.Data.data())] = bytes;
            }
            return;
          case rtFormula:
          case rtFormula3:
          case rtFormula4:
            cellArea();
            pending = StartFormula(r, target);
            return;
          case rtString:
          case rtString2:
            // A STRING with no formula waiting for text falls through and is stored as an ordinary
            // record.
            if (pending && pending->AwaitsString) {
              StringResult(r, *pending, target);
              return;
            }
            break;
          case rtShrFmla:
          case rtArray:
          case rtTable:
          case rtContinue:
            // SHRFMLA, ARRAY, TABLE and CONTINUE join the open formula; with none open, they are
            // stored as ordinary records.
            if (pending) {
              pending->Formula.Records.push_back({r.Id, {r.Data.begin(), r.Data.end()}});
              return;
            }
            break;
          case rtFilePass:
            throw TWorkbookError("The workbook is password protected");
          case rtCodePage:
            if (r.Data.size() >= 2) FCodePage = le::U16(r.Data.data());
            break;
          case rtDateMode:
            FWorkbook.Settings().Date1904 = r.Data.size() >= 2 && le::U16(r.Data.data()) != 0;
            break;
          case rtEOF:
            ended = true;
            // A sheet with no rows or cells still gets the Cells marker, placed before WINDOW2.
            if (!cellsMarker) PlaceCellsMarker(items, dimensions);
            Store(items, r);
            return;
          default:
            // Cell records go to the sheet and are not added to the record list.
            if (Cell(r, target)) {
              cellArea();
              return;
            }
            // For BIFF8, non-cell records also set column and row defaults; they are stored either
            // way.
            if (FBiff8) SheetSettings(r, sheet);
        }
        Store(items, r);
      });
    }
  }

  // A sheet without cells: DIMENSIONS and the cell group go before WINDOW2 (or EOF).
  static void PlaceCellsMarker(std::vector<TBiffItem>& items, bool dimensions) {
    // With no WINDOW2, find_if returns end, and the marker goes at the end of the list, just
    // before the EOF stored next.
    auto at = std::find_if(items.begin(), items.end(), [](const TBiffItem& i) {
      return i.Kind == TBiffItemKind::Stored && i.Id == rtWindow2;
    });
    at = items.insert(at, TBiffItem::Marker(TBiffGroup::Cells));
    // `at` points at the inserted marker, so DIMENSIONS lands just before it.
    if (!dimensions) items.insert(at, TBiffItem::Generated(rtDimensions));
  }

  // Decodes a cell record of any version into the sheet; false for other records.
  bool Cell(const TBiffRecordView& r, TBiffCellTarget& target) {
    // Ids below 8 are cells only in the single-sheet format of Excel 2.1.
    if (r.Id < 0x0008 && FSingleSheetVersion != 2) return false;
    TByteCursor c(r.Data);
    switch (r.Id) {
      case rtLabelSST: {
        // Each of these cell records starts with a 16-bit row, column and XF index.
        const int row = c.U16(), col = c.U16(), format = Format(c.U16());
        // An index outside the shared-string table leaves the cell unset.
        target.SharedText(col, row, c.U32(), format);
        return true;
      }
      case rtLabel:
      case rtRString: {
        const int row = c.U16(), col = c.U16(), format = Format(c.U16());
        target.Text(col, row, FBiff8 ? ReadUnicodeString16(c) : ReadByteString(c, true, FCodePage),
                    format);
        return true;
      }
      case rtNumber: {
        const int row = c.U16(), col = c.U16(), format = Format(c.U16());
        target.Number(col, row, c.F64(), format);
        return true;
      }
      case rtRk:
      case rtRk3: {
        const int row = c.U16(), col = c.U16(), format = Format(c.U16());
        target.Number(col, row, DecodeRk(c.U32()), format);
        return true;
      }
      case rtMulRk: {
        const int row = c.U16();
        int col = c.U16();
        if (c.Left() < 2) ThrowBadRecord();
        // MULRK holds 6-byte XF/RK pairs and ends with a 2-byte last-column field; 20 bytes left
        // after the row and first column give (20 - 2) / 6 = 3 cells, at col, col+1 and col+2.
        for (size_t n = (c.Left() - 2) / 6; n > 0; --n, ++col) {
          const int format = Format(c.U16());
          target.Number(col, row, DecodeRk(c.U32()), format);
        }
        return true;
      }
      case rtBlank:
      case rtMulBlank: {
        const int row = c.U16();
        int col = c.U16();
        if (r.Id == rtMulBlank && c.Left() < 2) ThrowBadRecord();
        // MULBLANK holds 2-byte XF indices plus a 2-byte last column, so 8 bytes left give 3
        // blanks.
        const size_t n = r.Id == rtBlank ? 1 : (c.Left() - 2) / 2;
        for (size_t i = 0; i < n; ++i, ++col) {
          const uint16_t xf = c.U16();
          // Blanks only carry a format; without the file's styles there is nothing to keep.
          if (FBiff8) target.Blank(col, row, FormatOfXf(xf));
        }
        return true;
      }
      case rtBoolErr: {
        const int row = c.U16(), col = c.U16(), format = Format(c.U16());
        const uint8_t value = c.U8();
        // A nonzero second byte makes the first byte an error code; a zero second byte makes it
        // the boolean value.
        if (c.U8())
          target.Error(col, row, value, format);
        else
          target.Boolean(col, row, value != 0, format);
        return true;
      }
      // The single-sheet formats of Excel 2.1 carry 3 attribute bytes instead of an XF index.
      case rtInteger2: {
        const int row = c.U16(), col = c.U16();
        c.Skip(3);
        // The Excel 2.1 integer cell holds an unsigned 16-bit value, so 0xFFFF reads as 65535.
        target.Number(col, row, c.U16(), -1);
        return true;
      }
      case rtNumber2: {
        const int row = c.U16(), col = c.U16();
        c.Skip(3);
        target.Number(col, row, c.F64(), -1);
        return true;
      }
      case rtLabel2: {
        const int row = c.U16(), col = c.U16();
        c.Skip(3);
        target.Text(col, row, ReadByteString(c, false, FCodePage), -1);
        return true;
      }
      case rtBoolErr2: {
        const int row = c.U16(), col = c.U16();
        c.Skip(3);
        const uint8_t value = c.U8();
        if (c.U8())
          target.Error(col, row, value, -1);
        else
          target.Boolean(col, row, value != 0, -1);
        return true;
      }
      case rtBlank2:
        // Excel 2.1 blanks are consumed but leave no cell.
        return true;
      default:
        return false;
    }
  }

  bool BelongsToFormula(uint16_t id, const TPendingFormula& p) const {
    // STRING belongs to the formula only while a text result is awaited, so a second STRING closes
    // the formula.
    if (id == rtShrFmla || id == rtArray || id == rtTable || id == rtContinue) return true;
    return p.AwaitsString && (id == rtString || id == rtString2);
  }

  TPendingFormula StartFormula(const TBiffRecordView& r, TBiffCellTarget& target) {
    TByteCursor c(r.Data);
    TPendingFormula p;
    p.Row = c.U16();
    p.Col = c.U16();
    // Excel 2.1 has 3 attribute bytes where later versions have the XF index.
    const bool biff2 = r.Id == rtFormula && !FBiff8 && FSingleSheetVersion == 2;
    if (biff2)
      c.Skip(3), p.Format = -1;
    else
      p.Format = Format(c.U16());
    // The 8-byte cached result follows the format field.
    const auto result = c.Bytes(8);
    p.Formula.Records.push_back({r.Id, {r.Data.begin(), r.Data.end()}});
    switch (ResultKind(result)) {
      case TResultKind::Number:
        target.Number(p.Col, p.Row, le::F64(result.data()), p.Format);
        break;
      case TResultKind::String:
        p.AwaitsString = true;
        return p;
      case TResultKind::Boolean:
        target.Boolean(p.Col, p.Row, result[2] != 0, p.Format);
        break;
      case TResultKind::Error:
        target.Error(p.Col, p.Row, result[2], p.Format);
        break;
      case TResultKind::Empty:
        // An empty-string result is stored as empty text.
        target.Text(p.Col, p.Row, u"", p.Format);
        break;
    }
    // A text result returns before this call; StringResult or FinishFormula records the cached
    // cell later.
    Remember(p, target);
    return p;
  }

  void StringResult(const TBiffRecordView& r, TPendingFormula& p, TBiffCellTarget& target) {
    TByteCursor c(r.Data);
    std::u16string text;
    if (FBiff8)
      text = ReadUnicodeString16(c);
    else
      text = ReadByteString(c, r.Id == rtString, FCodePage);
    target.Text(p.Col, p.Row, text, p.Format);
    p.AwaitsString = false;
    p.Formula.Records.push_back({r.Id, {r.Data.begin(), r.Data.end()}});
    Remember(p, target);
  }

  // Copies the stored cell's code and values into the formula so that it carries its cached
  // result. If Get finds no cell, for example at column 256 or beyond, the cache stays as it was.
  static void Remember(TPendingFormula& p, TBiffCellTarget& target) {
    TCell cell;
    if (!target.Get(p.Col, p.Row, cell)) return;
    p.Formula.CachedCode = cell.Code;
    p.Formula.CachedInt = cell.Int;
    p.Formula.CachedFloat = cell.Float;
  }

  void FinishFormula(TPendingFormula& p, TBiffCellTarget& target, TBIFF5Sheet* state) {
    if (p.AwaitsString) {  // the STRING record is missing: an empty result
      target.Text(p.Col, p.Row, u"", p.Format);
      Remember(p, target);
    }
    // Only BIFF8 sheets keep formulas, keyed by (row, column); a second formula at the same cell
    // replaces the first.
    if (state) state->Formulas[{p.Row, p.Col}] = std::move(p.Formula);
  }

  void RowSettings(const TBiffRecordView& r, TXLSWorksheet& sheet) {
    TByteCursor c(r.Data);
    const int row = c.U16();
    c.Skip(4);
    TRowAttributes a;
    // Height is in twips with the top bit masked off: 0x812C gives 300, which is 15 points.
    a.Height = c.U16() & 0x7FFF;
    c.Skip(4);
    const uint16_t options = c.U16();
    const uint16_t xf = c.U16() & 0x0FFF;
    a.OutlineLevel = options & 7;
    a.Collapsed = options & 0x10;
    a.Hidden = options & 0x20;
    a.CustomHeight = options & 0x40;
    // The row's XF counts only when option bit 0x80 is set; otherwise the row has no format.
    a.Format = (options & 0x80) ? FormatOfXf(xf) : -1;
    sheet.Cells().SetRowAttributes(row, a);
  }

  void SheetSettings(const TBiffRecordView& r, TXLSWorksheet& sheet) {
    TByteCursor c(r.Data);
    switch (r.Id) {
      case rtColInfo: {
        TXLSColumnInfo info;
        info.First = c.U16();
        info.Last = c.U16();
        // Width is in 1/256 of a character, so 2560 gives 10.0.
        info.Width = c.U16() / 256.0;
        info.Format = FormatOfXf(c.U16());
        const uint16_t options = c.U16();
        info.Hidden = options & 1;
        info.CustomWidth = options & 2;
        // Each COLINFO is appended in file order.
        sheet.Columns.push_back(info);
        break;
      }
      case rtDefaultRowHeight:
        c.Skip(2);
        // Height is in twips after a 2-byte option field, so 300 gives 15.0.
        sheet.DefaultRowHeight = c.U16() / 20.0;
        break;
      case rtDefColWidth:
        sheet.DefaultColWidth = c.U16();
        break;
      default:
        break;
    }
  }

  // ---- single-sheet files of Excel 2.1 to 4.0 -------------------------------

  int FSingleSheetVersion = 0;

  // The stream must open with a worksheet BOF, whose id sets the version: BOF2 gives 2, BOF3 gives
  // 3 and any other id gives 4.
  void ReadSingleSheetStream() {
    TBiffRecordReader in(FStream, 0);
    const TBiffRecordView bof = Next(in);
    Handle(bof, in, [&] {
      if (bof.Data.size() < 4) ThrowBadRecord();
      FSingleSheetVersion = bof.Id == rtBOF2 ? 2 : bof.Id == rtBOF3 ? 3 : 4;
      const uint16_t type = le::U16(bof.Data.data() + 2);
      CheckSheetType(type);
      if (type != bofWorksheet) throw TWorkbookError("Invalid sheet type in file");
    });
    TXLSWorksheet& sheet = FWorkbook.AddSheet(u"Sheet1");
    // No sheet state is passed, so only cells, code page and date mode reach the model.
    ReadCells(in, sheet, nullptr);
  }
};

}  // namespace

// Each call uses a fresh reader, so no state carries over between reads.
void ReadBiffBytes(TXLSWorkbook& workbook, std::span<const uint8_t> bytes) {
  TBiffReader(workbook).Read(bytes);
}

void ReadBiffFile(TXLSWorkbook& workbook, const std::string& path) {
  std::error_code ec;
  // The size is checked before any byte is read, so a file over kMaxXlsFileSize fails without
  // being loaded.
  const uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) throw TWorkbookError("Can not open file \"" + path + "\": " + ec.message());
  if (size > kMaxXlsFileSize) throw TWorkbookError("The file is too large for an Excel workbook");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TWorkbookError("Can not open file \"" + path + "\": " + std::strerror(errno));
  // A zero-byte file skips the read call and goes on to the stream checks.
  std::vector<uint8_t> bytes(size);
  if (size && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
    throw TWorkbookError("Can not read file \"" + path + "\"");
  ReadBiffBytes(workbook, bytes);
}

}  // namespace workbook
