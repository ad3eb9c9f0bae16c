#pragma once
// The two property-set streams of the built-in empty xls workbook, generated
// from their fixed values: "\x05SummaryInformation" (code page 1252, author
// and last author of 12 spaces, application "Microsoft Excel", a fixed
// creation time, security 0) and "\x05DocumentSummaryInformation" (company,
// application version, one heading pair "Worksheets" with the part title
// "Sheet1", and a user-defined section holding "_PID_GUID"). Every xls file
// written from a new workbook carries them unchanged.
#include <cstdint>
#include <string>
#include <vector>

namespace workbook {

inline constexpr char16_t kSummaryInformationName[] = u"\x05SummaryInformation";
// (split: a hex escape would swallow the "D")
inline constexpr char16_t kDocumentSummaryInformationName[] =
    u"\x05"
    u"DocumentSummaryInformation";

std::vector<uint8_t> BuildSummaryInformation();
std::vector<uint8_t> BuildDocumentSummaryInformation();

}  // namespace workbook
