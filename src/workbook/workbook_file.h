#pragma once
// Reading and writing a workbook file, and switching a workbook to the built-in
// empty xls workbook: the one file of the library that knows every format (the
// designed TXLSWorkbook::ReadFile, WriteFile and SetVersion). The model
// (model/xls_workbook.h) knows none; the formats (xls/, xlsx/) know the model.
#include "workbook/model/xls_workbook.h"

namespace workbook {

class TXlsxSheetSpool;
class TXlsSheetSpool;

// Reads book.Filename(), replacing everything the workbook holds. ".xls" and
// ".xlm" files (letter case ignored) go to the BIFF reader; any other file is
// chosen by its first four bytes: a ZIP local header is an xlsx package,
// anything else goes to the BIFF reader. The version follows the reader used.
// What the file holds beyond the model stays attached (the xls records and
// streams, the xlsx package) for WriteWorkbookFile to keep.
// Errors raise TWorkbookError with the reader's message.
void ReadWorkbookFile(TXLSWorkbook& book);

// Before a workbook read from a file is changed and written back: raises
// TWorkbookError "Can not write into "<file>": <reason>" when writing it would
// lose what the file holds — an encrypted or digitally signed package, a
// package in Strict Open XML, a workbook of Excel 5.0/95 or older.
void CheckWorkbookWritable(const TXLSWorkbook& book);

// Writes book.Filename() in the format of book.Version(); an xlsx workbook read
// from a package keeps every part it did not change (xlsx/package_update.h);
// an xlsx workbook gets
// the current time as its modification time, and as its creation time when that
// was never set. The file is written under a temporary name in the same folder
// and renamed over Filename when complete, so a failed write leaves any former
// file untouched.
// spool: the rows of sheets of a new xlsx workbook turned into XML ahead
// (xlsx/sheet_spool.h); those sheets' cell stores are empty.
void WriteWorkbookFile(TXLSWorkbook& book, const TXlsxSheetSpool* spool = nullptr);
// The same for a new xls workbook whose sheets' rows were turned into records
// ahead (xls/sheet_spool.h); the spool's file also takes the workbook globals.
void WriteWorkbookFile(TXLSWorkbook& book, TXlsSheetSpool& spool);

// xvExcel97: records warning 6003 when the workbook holds more than one sheet or
// a sheet with data, then resets the workbook to the built-in empty xls
// workbook. xvExcel2007: drops the BIFF state. The current value: nothing.
void SetWorkbookVersion(TXLSWorkbook& book, TExcelVersion version);

}  // namespace workbook
