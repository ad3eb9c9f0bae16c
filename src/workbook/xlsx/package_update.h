#pragma once
// Writes a workbook read from an xlsx package back into a package that keeps
// everything the program did not write. Parts are copied as they are stored
// in the former archive (compressed bytes, CRC and sizes unchanged), in their
// former order, except:
// - a worksheet the program changed: a sheet created or replaced by the
//   program is written whole, its texts as inline strings (a replaced sheet
//   keeps its part name, relationship id and sheet id); a sheet that received
//   rows keeps its former text with the rows from the first changed one on
//   written anew, its dimension and autofilter range following them;
// - xl/workbook.xml: the sheet list gains the new sheets (other sheet entries,
//   defined names and settings kept to the byte) and calcPr gets
//   fullCalcOnLoad, so formulas that read the written sheets recalculate;
// - the workbook's relationships and [Content_Types].xml, for the new sheets;
// - xl/calcChain.xml is dropped (spreadsheet programs rebuild it), and so are
//   the parts that only a replaced sheet led to (its former drawing, comments,
//   tables);
// - the styles part gets the cell formats (with their fonts, fills, borders and
//   number formats) that the written sheets added, appended after its own;
// - pivot caches over a written sheet are marked to refresh on open;
// - docProps/core.xml gets the new modification time, docProps/app.xml the
//   names of the added sheets among its worksheet titles.
// The shared-string table stays as it was. When the workbook's sheets are the
// package's, unchanged, every part but docProps/core.xml is copied.
#include "workbook/model/xls_workbook.h"

namespace workbook {

class TXlsxPackageSource;
class TZipWriter;

void WritePackageUpdate(TZipWriter& zip, const TXLSWorkbook& workbook,
                        const TXlsxPackageSource& source);

}  // namespace workbook
