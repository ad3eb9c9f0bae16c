#include "workbook/xlsx/sheet_spool.h"

#include <algorithm>

#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xlsx/sheet_writer.h"
#include "workbook/xlsx/xml_writer.h"
#include "workbook/zip/zip_writer.h"

namespace workbook {

TXlsxSheetSpool::TXlsxSheetSpool(std::string targetPath) : FTargetPath(std::move(targetPath)) {}

TXlsxSheetSpool::~TXlsxSheetSpool() {
  // The writer's helpers stop before the file goes.
  FZip.reset();
  FFile.reset();
}

TXlsxSheetSpool::TSheet* TXlsxSheetSpool::Find(const TXLSWorksheet& sheet) const {
  for (const auto& s : FSheets)
    if (s->Sheet == &sheet) return s.get();
  return nullptr;
}

void TXlsxSheetSpool::CloseSegment() {
  if (!FOpen) return;
  TSheet* open = FOpen;
  FOpen = nullptr;
  FZip->EndEntry(false);
  const TZipWriter::TEntryData data = FZip->LastEntryData();
  open->Segments.push_back({data.Offset, data.Size, data.Crc, data.Uncompressed});
}

void TXlsxSheetSpool::Take(TXLSWorksheet& sheet) {
  TXLSCellMMU& cells = sheet.Cells();
  if (cells.IsEmpty()) return;
  TSheet* s = Find(sheet);
  if (!s) {
    FSheets.push_back(std::make_unique<TSheet>());
    s = FSheets.back().get();
    s->Sheet = &sheet;
  }
  if (FOpen && FOpen != s) CloseSegment();

  const TXLSDimension d = cells.ComputeDimension(true);
  if (!d.IsEmpty()) {
    TXLSDimension& all = s->Dimension;
    if (all.IsEmpty()) {
      all = d;
    } else {
      all.FirstRow = std::min(all.FirstRow, d.FirstRow);
      all.LastRow = std::max(all.LastRow, d.LastRow);
      all.FirstCol = std::min(all.FirstCol, d.FirstCol);
      all.LastCol = std::max(all.LastCol, d.LastCol);
    }
  }
  s->HasRows = true;

  if (!FXml)
    FXml = std::make_unique<TXmlWriter>([this](const char* data, size_t size) {
      if (FOut)
        FOut->append(data, size);
      else
        FZip->Write(data, size);
    });
  FOut = FOpen == s ? nullptr : &s->Memory;
  WriteSheetRows(*FXml, sheet, 0, {});
  FXml->Flush();
  if (FOpen != s && s->Memory.size() >= kMemoryLimit) {
    if (!FFile) FFile = std::make_unique<TSafeFile>(FTargetPath);
    // A part starts where the file ends, whichever writer wrote before.
    if (!FZip) FZip = std::make_unique<TZipWriter>(*FFile);
    FZip->BeginEntry("rows" + std::to_string(++FParts));
    FZip->Write(s->Memory.data(), s->Memory.size());
    std::string().swap(s->Memory);
    FOpen = s;
  }
  cells.Clear();
}

void TXlsxSheetSpool::Forget(const TXLSWorksheet& sheet) {
  TSheet* s = Find(sheet);
  if (!s) return;
  if (FOpen == s) CloseSegment();
  FSheets.erase(std::find_if(FSheets.begin(), FSheets.end(),
                             [s](const std::unique_ptr<TSheet>& p) { return p.get() == s; }));
}

void TXlsxSheetSpool::Finish() {
  CloseSegment();
  // Its helpers and buffers are not needed to read the file back.
  FZip.reset();
  FXml.reset();
}

TXLSDimension TXlsxSheetSpool::Dimension(const TXLSWorksheet& sheet) const {
  const TSheet* s = Find(sheet);
  if (!s) return {};
  TXLSDimension d = s->Dimension;
  if (d.LastCol >= 16384 || d.LastRow >= 1048576) d = {0, 0, 0, 0};
  return d;
}

bool TXlsxSheetSpool::HasRows(const TXLSWorksheet& sheet) const {
  const TSheet* s = Find(sheet);
  return s && s->HasRows;
}

void TXlsxSheetSpool::WriteRows(TZipWriter& zip, TXmlWriter& xml,
                                const TXLSWorksheet& sheet) const {
  const TSheet* s = Find(sheet);
  if (!s) return;
  // Rows left in the cell store would be lost between the halves.
  if (!sheet.Cells().IsEmpty() || FOpen == s)
    throw TWorkbookError("Sheet rows not taken before the package is written");
  xml.Flush();
  for (const TSegment& segment : s->Segments)
    zip.WriteDeflated({segment.Offset, segment.Size, segment.Crc, segment.Uncompressed}, *FFile);
  if (!s->Memory.empty()) zip.Write(s->Memory.data(), s->Memory.size());
}

}  // namespace workbook
