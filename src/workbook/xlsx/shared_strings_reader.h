#pragma once
// Reads the shared-string part (xl/sharedStrings.xml) into the workbook's
// shared-string table, one entry per string item in file order so that the
// cells' indexes stay valid. A rich-text item becomes the concatenation of
// its runs' texts (the table keeps no run fonts); phonetic runs are not part
// of the text. Texts longer than a cell can hold are cut.
namespace workbook {

class TXc12DataSST;
class TZipReader;
struct TZipEntry;

void ReadSharedStrings(const TZipReader& zip, const TZipEntry& entry, TXc12DataSST& sst);

}  // namespace workbook
