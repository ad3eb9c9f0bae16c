// Writes the seed corpus of the fuzz targets from files our own writers make:
// make_seeds <folder> creates <folder>/<target>/ with a few small inputs for
// each target. The BIFF target also gets the bare "Workbook" streams, which
// the reader accepts without the compound file around them.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "workbook/cfb/compound_file_reader.h"
#include "workbook/cfb/compound_file_writer.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"
#include "workbook/xls/xls_writer.h"

namespace fs = std::filesystem;
using namespace workbook;

namespace {

void Save(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Load(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Small xls workbooks covering the cell kinds, several sheets and a long text.
void FillWorkbook(TXLSWorkbook& wb, int kind) {
  TXLSWorksheet& s = wb.Sheet(0);
  switch (kind) {
    case 0:
      break;  // the empty workbook
    case 1:
      s.SetText(0, 0, u"ID");
      s.SetNumber(2, 0, 5);
      s.SetNumber(0, 9, 1.25);
      s.SetBoolean(1, 1, true);
      s.SetError(2, 2, 0x2A);
      s.SetBlank(3, 3, 1);
      break;
    case 2:
      wb.InsertSheets(1, 2);
      for (int r = 0; r < 40; ++r) {
        wb.Sheet(0).SetNumber(0, r, r * 0.5);
        wb.Sheet(2).SetText(1, r, u"row " + std::u16string(1, char16_t(u'a' + r % 26)));
      }
      break;
    case 3:
      s.SetText(0, 0, std::u16string(9000, u'\u0416'));  // SST with CONTINUE records
      s.SetNumber(255, 65535, 1e15);
      break;
  }
}

void XlsSeeds(const fs::path& out) {
  for (int kind = 0; kind < 4; ++kind) {
    const fs::path file = out / "scratch" / ("seed" + std::to_string(kind) + ".xls");
    fs::create_directories(file.parent_path());
    TXLSWorkbook wb;
    SetWorkbookVersion(wb, xvExcel97);
    FillWorkbook(wb, kind);
    wb.SetFilename(file.string());
    WriteWorkbookFile(wb);
    const std::vector<uint8_t> bytes = Load(file);
    const std::string stem = "own_" + std::to_string(kind);
    Save(out / "cfb" / (stem + ".xls"), bytes);
    Save(out / "biff" / (stem + ".xls"), bytes);
    const TCompoundEntry root = ReadCompoundFile(bytes);
    if (const TCompoundEntry* stream = root.Find(u"Workbook"))
      Save(out / "biff" / (stem + ".stream"), stream->Data);
  }
  fs::remove_all(out / "scratch");
}

// Compound files with nested storages, mini-stream and regular streams.
void CompoundSeeds(const fs::path& out) {
  TCompoundEntry root = TCompoundEntry::MakeStorage(u"Root Entry");
  root.Children.push_back(TCompoundEntry::MakeStream(u"small", std::vector<uint8_t>(100, 7)));
  root.Children.push_back(TCompoundEntry::MakeStream(u"large", std::vector<uint8_t>(5000, 9)));
  TCompoundEntry storage = TCompoundEntry::MakeStorage(u"inner");
  storage.Children.push_back(TCompoundEntry::MakeStream(u"a", {1, 2, 3}));
  storage.Children.push_back(TCompoundEntry::MakeStream(u"b", {}));
  root.Children.push_back(std::move(storage));
  Save(out / "cfb" / "own_tree.cfb", BuildCompoundFile(root));
  Save(out / "cfb" / "own_empty.cfb", BuildCompoundFile(TCompoundEntry::MakeStorage(u"R")));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  try {
    XlsSeeds(argv[1]);
    CompoundSeeds(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
