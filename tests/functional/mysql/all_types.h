#pragma once
// The columns of the fixture's shop.all_types after its key column id, in
// table order: how each is declared, the field type the program gives it, the
// SQL literals of rows 1 and 2 and the texts the row source makes of them. Row
// 3 holds only NULLs. The server's time zone is +02:00; the fixture is made
// without strict SQL modes, so zero dates can be stored.
#include <vector>

#include "engine/io/field_type.h"

namespace mytest {

struct TColumnValues {
  const char* column;
  const char* declaration;
  TFieldType type;
  const char* firstLiteral;  // typical and largest values
  const char* first;
  const char* secondLiteral;  // smallest values, empty texts, special values
  const char* second;
};

inline const std::vector<TColumnValues>& AllTypesColumns() {
  static const std::vector<TColumnValues> columns = {
      {"col_tinyint", "tinyint", ftSmallint, "-128", "-128", "127", "127"},
      {"col_smallint_u", "smallint unsigned", ftInteger, "65535", "65535", "0", "0"},
      {"col_int", "int", ftInteger, "2147483647", "2147483647", "-2147483648", "-2147483648"},
      {"col_int_u", "int unsigned", ftLargeint, "4294967295", "4294967295", "0", "0"},
      {"col_bigint", "bigint", ftLargeint, "9223372036854775807", "9223372036854775807",
       "-9223372036854775808", "-9223372036854775808"},
      {"col_bigint_u", "bigint unsigned", ftLargeint, "18446744073709551615",
       "18446744073709551615", "0", "0"},
      {"col_decimal", "decimal(30,10)", ftBCD, "12345678901234567890.0123456789",
       "12345678901234567890.0123456789", "-0.0000000001", "-0.0000000001"},
      {"col_money", "decimal(12,2)", ftBCD, "10.5", "10.50", "-12.5", "-12.50"},
      {"col_float", "float", ftFloat, "0.1", "0.1", "-1.5e-30", "-1.5e-30"},
      {"col_double", "double", ftFloat, "1.5e300", "1.5e+300", "-2.5", "-2.5"},
      {"col_bit1", "bit(1)", ftBoolean, "b'1'", "True", "b'0'", "False"},
      {"col_bit12", "bit(12)", ftLargeint, "b'101010101010'", "2730", "b'0'", "0"},
      {"col_year", "year", ftSmallint, "2024", "2024", "1901", "1901"},
      {"col_char", "char(5)", ftFixedWideChar, "'ab'", "ab", "''", ""},
      {"col_varchar", "varchar(20)", ftWideString, "'Grüße'", "Grüße", "''", ""},
      {"col_text", "text", ftWideMemo, "'Žluťoučký кот ✓ 😀'", "Žluťoučký кот ✓ 😀", "''", ""},
      {"col_bin_collation", "varchar(10) collate utf8mb4_bin", ftWideString, "'𝄞x😀'", "𝄞x😀", "'A'",
       "A"},
      {"col_binary", "binary(4)", ftBytes, "x'DEADBEEF'", "DEADBEEF", "x'00'", "00000000"},
      {"col_varbinary", "varbinary(10)", ftVarBytes, "x'00ff'", "00FF", "''", ""},
      {"col_blob", "blob", ftBlob, "x'deadbeef00ff'", "DEADBEEF00FF", "''", ""},
      {"col_date", "date", ftDate, "'2024-02-29'", "2024-02-29", "'0000-00-00'", "0000-00-00"},
      {"col_time", "time", ftTime, "'838:59:59'", "838:59:59", "'-00:00:01'", "-00:00:01"},
      {"col_time6", "time(6)", ftTime, "'23:59:59.123456'", "23:59:59.123456", "'00:00:00'",
       "00:00:00.000000"},
      {"col_datetime", "datetime", ftDateTime, "'2024-02-29 13:14:15'", "2024-02-29 13:14:15",
       "'0000-00-00 00:00:00'", "0000-00-00 00:00:00"},
      {"col_datetime6", "datetime(6)", ftTimeStamp, "'2024-02-29 13:14:15.123456'",
       "2024-02-29 13:14:15.123456", "'1000-01-01 00:00:00'", "1000-01-01 00:00:00.000000"},
      {"col_timestamp", "timestamp(3) null", ftDateTime, "'2024-07-01 12:00:00.5'",
       "2024-07-01 12:00:00.500", "'2038-01-19 05:14:07.999'", "2038-01-19 05:14:07.999"},
      {"col_json", "json", ftWideMemo, "'{\"b\":null, \"a\":[1,2]}'", "{\"b\":null, \"a\":[1,2]}",
       "'[]'", "[]"},
      {"col_enum", "enum('small','large')", ftWideString, "'large'", "large", "'small'", "small"},
      {"col_set", "set('a','b','c')", ftWideString, "'c,a'", "a,c", "''", ""},
  };
  return columns;
}

}  // namespace mytest
