/*
 * Writes the workbook-globals records by walking the BIFF state's Globals list in order, so the
 * list alone decides the records' order. Stored items are copied, generated ones are built from
 * the workbook model, and group items expand into several records. Names() and the SharedStrings
 * group share FNamesWritten, so the autofilter names are written at most once, at whichever of the
 * two places comes first. BoundSheet records each placeholder's stream offset, and Write hands
 * those offsets back once the whole list is done.
 */
#include "workbook/xls/globals_writer.h"

#include <algorithm>
#include <string>

#include "workbook/base/little_endian.h"
#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff5.h"
#include "workbook/xls/biff_ids.h"
#include "workbook/xls/sst_writer.h"

namespace workbook {
namespace {

using namespace biff;
using le::U16s;

class TGlobalsWriter {
 public:
  TGlobalsWriter(TBiffRecordWriter& out, const TXLSWorkbook& workbook, const TBIFF5& state)
      : FOut(out), FWorkbook(workbook), FState(state) {}

  // Each item is written inside its own try, so a failure deep in a generator or group comes out
  // prefixed with the index of the Globals item that caused it.
  std::vector<uint64_t> Write() {
    const auto& items = FState.Globals;
    for (size_t i = 0; i < items.size(); ++i) {
      try {
        Item(items[i]);
      } catch (const TWorkbookError& e) {
        throw TWorkbookError("Error on writing record # " + std::to_string(i) + "\r" + e.what());
      }
    }
    // The offsets are moved out, so each writer serves a single call; WriteGlobals builds a fresh
    // one every time.
    return std::move(FSheetPositions);
  }

 private:
  TBiffRecordWriter& FOut;
  const TXLSWorkbook& FWorkbook;
  const TBIFF5& FState;
  std::vector<uint64_t> FSheetPositions;
  bool FNamesWritten = false;

  void Item(const TBiffItem& item) {
    switch (item.Kind) {
      case TBiffItemKind::Stored:
        FOut.Record(item.Id, item.Data);
        break;
      case TBiffItemKind::Generated:
        FOut.Record(item.Id, Generated(item.Id));
        break;
      case TBiffItemKind::Group:
        Group(item.Group);
        break;
    }
  }

  // Builds the body of a record whose list item has no stored data; only the ids in this switch
  // can appear as Generated items in the globals.
  std::vector<uint8_t> Generated(uint16_t id) const {
    const TXLSWorkbookSettings& settings = FWorkbook.Settings();
    switch (id) {
      case rtWriteAccess:
        return WriteAccess();
      case rtTabId: {
        std::vector<uint8_t> out;
        // Sheet ids are 1-based and follow sheet order: with 3 sheets the body is 1, 2, 3 as six
        // bytes.
        for (int i = 0; i < FWorkbook.SheetCount(); ++i) le::Put16(out, uint16_t(i + 1));
        return out;
      }
      case rtWindow1:
        return Window1();
      case rtDateMode:
        return U16s({uint16_t(settings.Date1904 ? 1 : 0)});
      case rtPrecision:
        return U16s({1});
      case rtPassword:
      case rtBackup:
      case rtRefreshAll:
      case rtBookBool:
        return U16s({0});
      default:
        // Caught in Write and prefixed with the record index, so an unsupported id names both the
        // id and its place in the list.
        throw TWorkbookError("No generator for record " + std::to_string(id));
    }
  }

  // User name in 16-bit characters, the rest of the 112 bytes filled with spaces.
  std::vector<uint8_t> WriteAccess() const {
    // The name is cut to at most 54 characters, which keeps the body within 112 bytes: 2 length
    // bytes, 1 flag byte and 54 × 2 bytes make 111, and the resize pads the last byte.
    std::u16string name = FromUtf8(FWorkbook.Properties().LastModifiedBy);
    name.resize(CutLength(name, 54));
    std::vector<uint8_t> out;
    le::Put16(out, uint16_t(name.size()));
    // The flag byte 1 goes with the 16-bit characters written next, the same layout BoundSheet
    // uses.
    out.push_back(1);
    for (char16_t c : name) le::Put16(out, c);
    out.resize(112, ' ');
    return out;
  }

  std::vector<uint8_t> Window1() const {
    const auto& views = FWorkbook.Settings().Views;
    // With no stored view, fixed default window values are used.
    if (views.empty()) return U16s({100, 100, 10000, 7000, 0x38, 0, 0, 1, 600});
    const TXLSWorkbookView& v = views.front();
    // last is at least 0, so an empty workbook still gives a valid clamp range; with 3 sheets an
    // ActiveTab of 5 becomes 2.
    const int last = std::max(0, FWorkbook.SheetCount() - 1);
    return U16s({uint16_t(v.XWindow), uint16_t(v.YWindow), uint16_t(v.WindowWidth),
                 uint16_t(v.WindowHeight), 0x38, uint16_t(std::clamp(v.ActiveTab, 0, last)),
                 uint16_t(std::clamp(v.FirstSheet, 0, last)), 1, uint16_t(v.TabRatio)});
  }

  // Only the styles, sheets, names and shared-strings groups produce globals records.
  void Group(TBiffGroup group) {
    switch (group) {
      case TBiffGroup::Styles:
        for (const auto& r : FState.StyleRecords) FOut.Record(r.Id, r.Data);
        break;
      case TBiffGroup::Sheets:
        for (int i = 0; i < FWorkbook.SheetCount(); ++i) BoundSheet(FWorkbook.Sheet(i));
        break;
      case TBiffGroup::Names:
        Names();
        break;
      case TBiffGroup::SharedStrings:
        // A workbook read from a file has no place for the names: they go
        // before the shared strings.
        if (!FNamesWritten) Names();
        WriteSharedStrings(FOut, FWorkbook.SST());
        break;
      default:
        break;  // sheet groups have no place among the globals
    }
  }

  // The hidden built-in name _FilterDatabase (0x0D) of each sheet with an
  // autofilter, over the sheet's filter range through a reference to the
  // workbook itself. Left out when the workbook keeps references or names of
  // its own, which new ones would have to be merged with.
  void Names() {
    // The flag is set before the early return, so a later SharedStrings group does not try again
    // even when nothing was written.
    FNamesWritten = true;
    std::vector<int> sheets;
    for (int i = 0; i < FWorkbook.SheetCount(); ++i)
      if (!FWorkbook.Sheet(i).AutoFilter.IsEmpty()) sheets.push_back(i);
    // The records are left out entirely when no sheet has an autofilter or when the stored list
    // already has SUPBOOK, EXTERNSHEET or NAME records.
    if (sheets.empty() || HasStoredNames()) return;
    FOut.Record(rtSupBook, U16s({uint16_t(FWorkbook.SheetCount()), 0x0401}));
    // One EXTERNSHEET entry per filtered sheet, each with SUPBOOK index 0 and first and last sheet
    // i; entry n belongs to sheets[n], which is what the ixti in each NAME refers to.
    std::vector<uint8_t> externs = U16s({uint16_t(sheets.size())});
    for (int i : sheets)
      for (uint16_t v : {uint16_t(0), uint16_t(i), uint16_t(i)}) le::Put16(externs, v);
    FOut.Record(rtExternSheet, externs);
    for (size_t n = 0; n < sheets.size(); ++n) {
      const TXLSDimension& range = FWorkbook.Sheet(sheets[n]).AutoFilter;
      std::vector<uint8_t> name = U16s({0x0021});  // hidden, built-in
      name.push_back(0);                           // no shortcut key
      name.push_back(1);                           // name length
      // 11 bytes: the one ptgArea3d byte plus five 16-bit values (the EXTERNSHEET index and four
      // bounds).
      le::Put16(name, 11);                         // formula size
      le::Put16(name, 0);
      le::Put16(name, uint16_t(sheets[n] + 1));  // local to the sheet
      name.insert(name.end(), {0, 0, 0, 0, 0, 0x0D});
      name.push_back(0x3B);  // ptgArea3d
      // Rows are capped at 65535 and columns at 255 so the bounds fit their fields, and n is the
      // index of this sheet's EXTERNSHEET entry.
      for (int v : {int(n), std::min(range.FirstRow, 65535), std::min(range.LastRow, 65535),
                    std::min(range.FirstCol, 255), std::min(range.LastCol, 255)})
        le::Put16(name, uint16_t(v));
      FOut.Record(rtName, name);
    }
  }

  // Checks only Stored items; generated or group items never count as names kept by the workbook.
  bool HasStoredNames() const {
    for (const TBiffItem& item : FState.Globals)
      if (item.Kind == TBiffItemKind::Stored &&
          (item.Id == rtSupBook || item.Id == rtExternSheet || item.Id == rtName))
        return true;
    return false;
  }

  void BoundSheet(const TXLSWorksheet& sheet) {
    const TBIFF5Sheet* state = BiffOf(sheet);
    std::u16string name = sheet.Name();
    // Names are cut to 31 UTF-16 units, and that cut length is what goes into the length byte.
    if (name.size() > 31) name.resize(31);
    std::vector<uint8_t> data;
    le::Put32(data, 0);  // BOF position, filled in when the sheet is written
    data.push_back(uint8_t(sheet.State));
    data.push_back(state ? state->SheetType : 0);
    data.push_back(uint8_t(name.size()));
    data.push_back(1);
    for (char16_t c : name) le::Put16(data, c);
    // The record's 4-byte header comes before its body, so Position() + 4 is where the zero BOF
    // placeholder lands; the offsets stay in sheet order, one per BOUNDSHEET.
    FSheetPositions.push_back(FOut.Position() + 4);
    FOut.Record(rtBoundSheet, data);
  }
};

}  // namespace

std::vector<uint64_t> WriteGlobals(TBiffRecordWriter& out, const TXLSWorkbook& workbook,
                                   const TBIFF5& state) {
  // The writer is a temporary, so the names flag and the sheet offsets never carry over from one
  // call to the next.
  return TGlobalsWriter(out, workbook, state).Write();
}

}  // namespace workbook
