#pragma once
// TMySQLRowCursor: the rows of an unbuffered MariaDB/MySQL result (the server
// sends them as they are read; nothing is held but the current row), read with
// Connector/C's text protocol. Owns the result: destroying the cursor frees it
// (a result left with more than a few rows to go is stopped on the server
// first, StopQuery, rather than read to its end), collects any
// result the statement left behind, so the connection can run the next one.
//
// Texts of the values (see field_value_text.h for the rules every kind follows):
//   integers, decimal     the server's digits, all of them (the decimal
//                         separator localized)
//   float, double         the shortest digits that give the stored value back
//   bit(1)                "True" or "False"; wider bit fields their number
//   date, time, datetime  the server's texts: ISO forms with the stored
//                         fraction, times beyond 24 hours ("838:59:59") and
//                         zero dates ("0000-00-00") as they are
//   binary, varbinary,    upper-case hexadecimal (columns of the binary
//   blob, geometry        character set only; a text with a binary collation
//                         stays text)
//   everything else       the UTF-8 text (json, enum, set, 4-byte characters)
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "db/native_row_cursor.h"
#include "engine/io/field_type.h"

struct st_mysql;
struct st_mysql_res;

class TMySQLRowCursor : public TNativeRowCursor {
 public:
  enum class TKind { Text, Digits, Float, Double, Binary, Bit1, Bits };
  // Rows read and dropped before a result left early is stopped on the server.
  static constexpr int kRowsReadBeforeStopping = 1000;

  TMySQLRowCursor(st_mysql* handle, st_mysql_res* result, std::vector<TKind> kinds);
  ~TMySQLRowCursor() override;

  bool Step() override;
  bool IsNull(int column) const override;
  QVariant Value(int column) const override;
  void AppendText(int column, std::u16string& to) const override;

 private:
  void StopSending();

  st_mysql* FHandle;
  st_mysql_res* FResult;
  std::vector<TKind> FKinds;
  char** FRow = nullptr;
  unsigned long* FLengths = nullptr;
  char16_t FDecimalSeparator;
  bool FDone = false;
};

// Stops the statement running on the connection (KILL QUERY from a second
// connection with the same login); the connection itself stays.
void StopQuery(st_mysql* handle);

// The server's message of the connection's last error with its number in
// brackets ("Lost connection to server during query [2013]").
QString MySqlErrorText(st_mysql* handle);

namespace detail {

// Appends the text of a value of kind `kind` as the cursor writes it.
void AppendMySqlValueText(TMySQLRowCursor::TKind kind, const char* data, unsigned long length,
                          char16_t decimalSeparator, std::u16string& to);

}  // namespace detail
