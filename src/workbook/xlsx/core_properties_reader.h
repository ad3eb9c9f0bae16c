#pragma once
// Reads the core properties part (docProps/core.xml): creator, last author
// and the creation and modification times, so that a rewritten file keeps
// its own creation time. Values that are missing or malformed stay unset.
namespace workbook {

struct TXLSDocumentProperties;
class TZipReader;
struct TZipEntry;

void ReadCoreProperties(const TZipReader& zip, const TZipEntry& entry,
                        TXLSDocumentProperties& properties);

}  // namespace workbook
