#pragma once
// Value texts of SpreadsheetML as the xlsx reader meets them: the _xHHHH_
// character escape, cell references, numbers, booleans, error texts and ISO
// 8601 dates. Parsing never depends on the process locale.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace workbook::ooxml {

// Text of a string item: UTF-8 to UTF-16 with every _xHHHH_ (four hex
// digits) replaced by its character.
std::u16string DecodeText(std::string_view utf8);
// The form the shared-string table keeps for a decoded text: "_x005F" put
// in front of every "_x" + four characters + "_", as the table does on Add,
// so that the text is written back as it was read.
std::u16string TableForm(std::u16string_view decoded);

// "B12" -> column 1, row 11 (0-based). False for anything else, and for
// places beyond the sheet limits of ECMA-376 (16384 columns, 1048576 rows).
bool ParseCellReference(std::string_view text, int& col, int& row);
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

// A decimal number in the xsd:double form (surrounding blanks allowed).
bool ParseNumber(std::string_view text, double& value);
// A whole number within [min, max].
bool ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& value);
// xsd:boolean: "1"/"true" and "0"/"false"; anything else gives fallback.
bool ParseBoolean(const char* text, bool fallback);
// An attribute's value (null when the attribute is missing) as a whole number
// within [min, max], or as a finite number; fallback for anything else.
int64_t IntegerAttribute(const char* text, int64_t min, int64_t max, int64_t fallback);
double NumberAttribute(const char* text, double fallback);
// The error code of "#NULL!", "#DIV/0!", ...; #N/A for texts not known.
uint8_t ErrorCode(std::string_view text);

// "2021-03-04T05:06:07.5" as a serial date of the 1900 or the 1904 date
// system (the 1900 system counting its fictitious 29 February). False when
// the text is not such a date.
bool ParseIsoDate(std::string_view text, bool date1904, double& serial);
// W3CDTF time of the core properties ("2006-09-16T00:00:00Z") in UTC; 0 when
// it is not one.
std::time_t ParseW3cdtf(std::string_view text);

}  // namespace workbook::ooxml
