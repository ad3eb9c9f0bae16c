#pragma once
// Reads the styles part (xl/styles.xml) into the workbook's style sheet:
// custom number formats, fonts, fills, borders, style formats, cell formats
// and cell styles, as far as the style sheet holds them, so that a rewrite
// keeps the cells' formats. A fill the model cannot hold (gradients) keeps
// its place as an empty fill so that indexes stay aligned. Each list keeps at
// most 65536 entries; lists the file leaves empty keep the defaults of a new
// workbook, and indexes that point outside their list are set to 0, so the
// style sheet is always one the writer can put out.
namespace workbook {

class TXc12DataStyleSheet;
class TZipReader;
struct TZipEntry;

void ReadStyles(const TZipReader& zip, const TZipEntry& entry, TXc12DataStyleSheet& styles);

}  // namespace workbook
