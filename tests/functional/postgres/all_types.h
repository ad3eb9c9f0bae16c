/*
 * One table serves two purposes: the fixture script builds the all_types table from it, and the
 * row and export tests check what is read back against it. The script joins the declarations and
 * literals into its create and insert statements. Its order matters, because the script appends
 * columns in this order and the row test reads each entry at field index c + 1, just after id.
 */
#pragma once
// The columns of the fixture's public.all_types after its key column id, in
// table order: how each is declared, the field type the program gives it, the
// SQL literals of rows 1 and 2 and the texts the row source makes of them. Row
// 3 holds only NULLs. The server's time zone is America/Los_Angeles.
#include <vector>

#include "engine/io/field_type.h"

namespace pgtest {

// One column's entry. Every pointer is a string literal with static lifetime, so copies of an
// entry stay valid. The fixture script and the row test read the texts as UTF-8.
struct TColumnValues {
  const char* column;
  const char* declaration;
  // Compared through FieldTypeName, so several columns may share one type: real and double
  // precision both expect ftFloat.
  TFieldType type;
  const char* firstLiteral;  // typical and largest values
  // What FieldText gives for row 1. It can differ from the literal: 1.5e300 reads back as
  // 1.5e+300, and 'ab' in char(5) reads back padded to five characters.
  const char* first;
  const char* secondLiteral;  // smallest values, empty texts, special values
  // Row 2's expected text. The timestamptz literal 12:00:00+00 reads back as 05:00:00 -07:00
  // because Los Angeles is on daylight time on that date.
  const char* second;
};

// A function-local static, so the vector is built on the first call and every later call returns
// the same reference.
inline const std::vector<TColumnValues>& AllTypesColumns() {
  static const std::vector<TColumnValues> columns = {
      {"col_smallint", "smallint", ftSmallint, "-32768", "-32768", "32767", "32767"},
      {"col_integer", "integer", ftInteger, "2147483647", "2147483647", "-2147483648",
       "-2147483648"},
      {"col_bigint", "bigint", ftLargeint, "9223372036854775807", "9223372036854775807",
       "-9223372036854775808", "-9223372036854775808"},
      {"col_numeric", "numeric(30,10)", ftBCD, "12345678901234567890.0123456789",
       "12345678901234567890.0123456789", "-0.0000000001", "-0.0000000001"},
      {"col_numeric_free", "numeric", ftBCD, "3.141592653589", "3.141592653589", "-12.50",
       "-12.50"},
      {"col_real", "real", ftFloat, "0.1", "0.1", "-1.5e-30", "-1.5e-30"},
      {"col_double", "double precision", ftFloat, "1.5e300", "1.5e+300", "-2.5", "-2.5"},
      {"col_boolean", "boolean", ftBoolean, "true", "True", "false", "False"},
      {"col_char", "char(5)", ftFixedWideChar, "'ab'", "ab   ", "''", "     "},
      {"col_varchar", "varchar(20)", ftWideString, "'Grüße'", "Grüße", "''", ""},
      {"col_text", "text", ftWideMemo, "'Žluťoučký кот ✓'", "Žluťoučký кот ✓", "''", ""},
      {"col_bytea", "bytea", ftBlob, "'\\xdeadbeef00ff'::bytea", "DEADBEEF00FF", "''::bytea", ""},
      {"col_date", "date", ftDate, "'2024-02-29'", "2024-02-29", "'0044-03-15 BC'",
       "0044-03-15 BC"},
      {"col_time", "time", ftTime, "'23:59:59.123456'", "23:59:59.123456", "'00:00:00'",
       "00:00:00"},
      {"col_timetz", "timetz", ftTime, "'13:14:15.25+05:30'", "13:14:15.25 +05:30", "'00:00:00-08'",
       "00:00:00 -08:00"},
      {"col_timestamp", "timestamp", ftTimeStamp, "'2024-02-29 13:14:15.123456'",
       "2024-02-29 13:14:15.123456", "'infinity'", "infinity"},
      {"col_timestamp3", "timestamp(3)", ftDateTime, "'2024-02-29 13:14:15.5'",
       "2024-02-29 13:14:15.5", "'2000-01-01 00:00:00'", "2000-01-01 00:00:00"},
      {"col_timestamptz", "timestamptz", ftTimeStampOffset, "'2024-02-29 13:14:15.123456-08'",
       "2024-02-29 13:14:15.123456 -08:00", "'2024-07-01 12:00:00+00'",
       "2024-07-01 05:00:00 -07:00"},
      {"col_interval", "interval", ftWideString, "'1 year 2 mons 3 days 04:05:06.5'",
       "1 year 2 mons 3 days 04:05:06.5", "'0'", "00:00:00"},
      {"col_uuid", "uuid", ftGuid, "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'",
       "{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}", "'00000000-0000-0000-0000-000000000000'",
       "{00000000-0000-0000-0000-000000000000}"},
      {"col_json", "json", ftWideMemo, "'{\"b\":null, \"a\":[1,2]}'", "{\"b\":null, \"a\":[1,2]}",
       "'{}'", "{}"},
      {"col_jsonb", "jsonb", ftWideMemo, "'{\"b\":null, \"a\":[1,2]}'",
       "{\"a\": [1, 2], \"b\": null}", "'[]'", "[]"},
      {"col_int_array", "integer[]", ftWideString, "'{1,2,NULL}'", "{1,2,NULL}", "'{}'", "{}"},
      {"col_text_array", "text[]", ftWideString, "array['a b','c']", "{\"a b\",c}", "'{}'", "{}"},
  };
  return columns;
}

}  // namespace pgtest
