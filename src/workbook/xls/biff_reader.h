#pragma once
// The BIFF reader: fills a workbook from an xls file.
//
// A compound file is read with our compound-file reader; its "Workbook"
// stream (BIFF8) is used, else its "Book" stream (Excel 5.0/95), else the
// read fails with "The file is not an Excel workbook". A file that is not a
// compound file is read as the bare single-sheet stream of Excel 2.1 to 4.0.
// Every other stream and storage of the compound file is kept as the extra
// storage of the workbook's BIFF state, and every BIFF8 record that the model
// does not hold is kept in place, so that writing the workbook back keeps
// them. Files of Excel 5.0/95 and older keep their sheets, names and values
// and are written back as BIFF8 with the built-in styles.
//
// The workbook is emptied first and its version is xvExcel97 afterwards.
// Errors raise TWorkbookError; an error met while a record is handled reads
// "Error on reading record # n, IIII Offs: OOOOOOOO" + CR + the reason.
#include <cstdint>
#include <span>
#include <string>

namespace workbook {

class TXLSWorkbook;

// Largest file the reader accepts; larger ones fail before they are loaded.
inline constexpr uint64_t kMaxXlsFileSize = uint64_t(1) << 31;

void ReadBiffFile(TXLSWorkbook& workbook, const std::string& path);
void ReadBiffBytes(TXLSWorkbook& workbook, std::span<const uint8_t> bytes);

}  // namespace workbook
