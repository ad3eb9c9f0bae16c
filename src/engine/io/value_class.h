#pragma once
// What a value of the row contract is, beside its text: the row source tells
// it when it knows more than the column's field type does, and the row sink
// decides by it before the field type.
//   ByType: the column's field type decides (every value of most sources).
//   Null:   the value is NULL (its text is empty); an empty text is ByType.
//   Number: a number whatever the column's type (SQLite's integer and real
//           values in a column whose declared type does not settle them).
//   Text:   a text whatever the column's type (SQLite's text and blob values
//           in such a column).
#include <cstdint>

enum class TValueClass : uint8_t { ByType = 0, Null = 1, Number = 2, Text = 3 };
