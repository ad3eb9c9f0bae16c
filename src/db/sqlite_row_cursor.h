#pragma once
// TSQLiteRowCursor: the rows of a QSQLITE result read with the sqlite3 C API
// from the statement the driver prepared (see native_row_cursor.h). Texts are
// made straight from SQLite's storage: whole numbers by their digits ("True" or
// "False" in a boolean column), reals by their shortest round-trip digits with
// the user's decimal separator, bytes as upper-case hexadecimal, texts decoded
// from UTF-8 exactly as SQLite itself turns them into UTF-16 (so stored texts
// that are not valid UTF-8 come out as they do through the driver), with the
// decimal separator localized in numeric columns; an infinite real gives
// "Infinity" or "-Infinity".
//
// Value classes: SQLite keeps every value with its own storage class. Where the
// column's declared type does not settle it (NUMERIC affinity: "NUM",
// "DECIMAL", "DATETIME", "BOOLEAN"...; BLOB affinity: no declared type, an
// expression), an integer or real value is a Number (but for a boolean column's
// 0 and 1), a text or blob value is a Text. Other columns give ByType.
//
// Off the connection's thread: the Qt driver opens its connections without
// SQLite's own locking, so the worker steps while holding the connection's
// driver lock (TDBConnection::DriverMutex), which TDBQuery and the script checks
// take as well before they touch the same connection. It reads from the
// connection the Qt driver opened, so temporary tables, attached databases and
// an open transaction of the session are seen as the driver sees them.
#include <cstdint>
#include <vector>

#include "db/native_row_cursor.h"
#include "engine/io/field_type.h"

struct sqlite3;
struct sqlite3_stmt;
class TDBProvider;

class TSQLiteRowCursor : public TNativeRowCursor {
 public:
  // `statement` is positioned on a row; it stays owned by its Qt result.
  TSQLiteRowCursor(sqlite3_stmt* statement, std::vector<TFieldType> types,
                   const TDBProvider& provider);

  bool Step() override;
  bool IsNull(int column) const override;
  TValueClass ValueClass(int column) const override;
  QVariant Value(int column) const override;
  void AppendText(int column, std::u16string& to) const override;
  bool CanReadOffThread() const override;
  void Interrupt() override;

 private:
  sqlite3_stmt* FStatement;
  sqlite3* FHandle;
  std::vector<TFieldType> FTypes;
  std::vector<bool> FByStorageClass;  // columns typed value by value
  const TDBProvider& FProvider;
  char16_t FDecimalSeparator;
  bool FDone = false;
};

// SQLite's affinity of a declared column type, by SQLite's own rules: "INT"
// gives Integer; else "CHAR", "CLOB" or "TEXT" Text; else "BLOB" or no type
// Blob; else "REAL", "FLOA" or "DOUB" Real; anything else Numeric (letter case
// ignored).
enum class TSQLiteAffinity : uint8_t { Integer, Text, Blob, Real, Numeric };
TSQLiteAffinity SqliteAffinity(const char* declaredType);

// Appends UTF-8 `text` decoded as SQLite decodes it into UTF-16 (malformed
// sequences give U+FFFD, stray continuation bytes pass as Latin-1).
void AppendSqliteUtf8(const unsigned char* text, size_t length, std::u16string& to);
