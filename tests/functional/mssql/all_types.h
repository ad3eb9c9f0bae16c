#pragma once
// The columns of the fixture's dbo.AllTypes after its key column Id, in table
// order, with the field type the program gives each and the texts of its values
// in the three rows (the third row holds only NULLs).
#include <vector>

#include "engine/io/field_type.h"

namespace mssqltest {

struct TColumnValues {
  const char* column;
  TFieldType type;
  const char* first;   // typical and largest values
  const char* second;  // smallest values and empty texts
};

inline const std::vector<TColumnValues>& AllTypesColumns() {
  static const std::vector<TColumnValues> columns = {
      {"ColTinyint", ftWord, "255", "0"},
      {"ColSmallint", ftSmallint, "-32768", "32767"},
      {"ColInt", ftInteger, "2147483647", "-2147483648"},
      {"ColBigint", ftLargeint, "9223372036854775807", "-9223372036854775808"},
      {"ColBit", ftBoolean, "True", "False"},
      {"ColDecimal", ftBCD, "12345.67", "-0.01"},
      {"ColNumeric", ftBCD, "-3.1416", "0.0001"},
      {"ColWideDecimal", ftBCD, "1234567890123456789012345678.0123456789", "-0.0000000001"},
      {"ColMoney", ftBCD, "922337203685477.5807", "-922337203685477.5808"},
      {"ColSmallmoney", ftBCD, "-214748.3648", "214748.3647"},
      {"ColFloat", ftFloat, "1.5e+300", "-2.5"},
      {"ColReal", ftFloat, "3.25", "-0.5"},
      {"ColChar", ftFixedChar, "abc       ", "          "},
      {"ColVarchar", ftString, "Grüße", ""},
      {"ColVarcharMax", ftMemo, "long ascii text", ""},
      {"ColNchar", ftFixedWideChar, "äb   ", "     "},
      {"ColNvarchar", ftWideString, "Žluťoučký кот", ""},
      {"ColNvarcharMax", ftWideMemo, "nvarchar max ✓", ""},
      {"ColText", ftMemo, "old text", ""},
      {"ColNtext", ftWideMemo, "old ntext ☃", ""},
      {"ColBinary", ftBytes, "01020304", "00000000"},
      {"ColVarbinary", ftVarBytes, "DEADBEEF", ""},
      {"ColVarbinaryMax", ftBlob, "00FF00FF", ""},
      {"ColImage", ftBlob, "CAFE", ""},
      {"ColDate", ftDate, "2024-02-29", "0001-01-01"},
      {"ColTime", ftTime, "23:59:59.1234567", "00:00:00"},
      {"ColDatetime", ftDateTime, "2024-02-29 13:14:15.997", "1753-01-01 00:00:00"},
      {"ColSmalldatetime", ftDateTime, "2024-02-29 13:14:00", "1900-01-01 00:00:00"},
      {"ColDatetime2", ftTimeStamp, "0001-01-01 00:00:00.0000001", "9999-12-31 23:59:59.9999999"},
      {"ColDatetimeoffset", ftTimeStampOffset, "2024-02-29 13:14:15.1234567 +05:30",
       "2000-01-01 00:00:00 -08:00"},
      {"ColGuid", ftGuid, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
       "{00000000-0000-0000-0000-000000000000}"},
  };
  return columns;
}

}  // namespace mssqltest
