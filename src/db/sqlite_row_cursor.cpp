/*
 * Reads SQLite result rows straight from the sqlite3 statement and turns each value into a variant
 * or UTF-16 text. The constructor decides, from each column's declared-type affinity, whether its
 * values are classed by their own storage class. Step advances the statement and throws on
 * failure; IsNull, ValueClass, Value and AppendText read the current row. AppendSqliteUtf8 decodes
 * texts, and SqliteAffinity gives the affinity rules the constructor uses.
 */
#include "db/sqlite_row_cursor.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QSqlError>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "db/db_error.h"
#include "db/db_provider.h"
#include "db/field_value_text.h"
#include "db/row_text.h"

namespace {

// Numbers that may carry a decimal separator in their text.
bool IsDecimalFieldType(TFieldType type) {
  // AppendText localizes the separator of text values only for these types.
  return IsNumericFieldType(type) || type == ftFMTBcd || type == ftExtended || type == ftSingle;
}

// The payload bits of a lead byte from 0xC0 on, as SQLite keeps them.
constexpr unsigned char kLeadBits[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

}  // namespace

void AppendSqliteUtf8(const unsigned char* text, size_t length, std::u16string& to) {
  // At most one UTF-16 unit per byte: size once, cut to what was written.
  const size_t at = to.size();
  // Five input bytes reserve five units, and a two-byte sequence then uses only one of them.
  to.resize(at + length);
  char16_t* out = to.data() + at;
  const unsigned char* in = text;
  const unsigned char* end = text + length;
  while (in < end) {
    // ASCII runs, the common case, eight bytes at a time.
    while (end - in >= 8) {
      uint64_t word;
      std::memcpy(&word, in, 8);
      // The mask tests the top bit of all eight bytes; any byte from 0x80 up ends the fast run and
      // is decoded singly below.
      if (word & 0x8080808080808080ULL) break;
      for (int i = 0; i < 8; ++i) out[i] = char16_t(in[i]);
      in += 8;
      out += 8;
    }
    if (in >= end) break;
    uint32_t c = *in++;
    // A byte below 0xC0 is kept as its own value: ASCII, or a stray continuation byte such as
    // 0xA9, which gives U+00A9.
    if (c >= 0xC0) {
      // The lead byte indexes the table by its offset from 0xC0; every following continuation byte
      // then adds six bits, with no limit on their number.
      c = kLeadBits[c - 0xC0];
      while (in < end && (*in & 0xC0) == 0x80) c = (c << 6) + (0x3F & *in++);
      // Results below 0x80, surrogate values, 0xFFFE and 0xFFFF all become U+FFFD.
      if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    }
    if (c <= 0xFFFF) {
      *out++ = char16_t(c);
    } else {
      // SQLite's surrogate pair, bit for bit (also for values past U+10FFFF).
      const uint32_t high = ((((c >> 10) & 0x3F) + (((c - 0x10000) >> 10) & 0xC0)) & 0xFF) |
                            (((0xD8 + (((c - 0x10000) >> 18) & 0x03)) & 0xFF) << 8);
      const uint32_t low = (c & 0xFF) | (((0xDC + ((c >> 8) & 0x03)) & 0xFF) << 8);
      *out++ = char16_t(high);
      *out++ = char16_t(low);
    }
  }
  to.resize(size_t(out - to.data()));
}

TSQLiteAffinity SqliteAffinity(const char* declaredType) {
  // A null or empty declared type, as for an expression column, gives Blob.
  if (!declaredType || !*declaredType) return TSQLiteAffinity::Blob;
  QByteArray type(declaredType);
  type = type.toUpper();
  const auto has = [&type](const char* word) { return type.contains(word); };
  // The order of checks matters: "FLOATING POINT" contains "INT" and gives Integer, while
  // "DATETIME" matches none and gives Numeric.
  if (has("INT")) return TSQLiteAffinity::Integer;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return TSQLiteAffinity::Text;
  if (has("BLOB")) return TSQLiteAffinity::Blob;
  if (has("REAL") || has("FLOA") || has("DOUB")) return TSQLiteAffinity::Real;
  return TSQLiteAffinity::Numeric;
}

TSQLiteRowCursor::TSQLiteRowCursor(sqlite3_stmt* statement, std::vector<TFieldType> types,
                                   const TDBProvider& provider)
    : FStatement(statement),
      FHandle(sqlite3_db_handle(statement)),
      FTypes(std::move(types)),
      FProvider(provider),
      FDecimalSeparator(char16_t(NumberDecimalSeparator().unicode())) {
  // Only columns of Numeric or Blob affinity are classed value by value in ValueClass.
  FByStorageClass.resize(FTypes.size());
  for (size_t i = 0; i < FTypes.size(); ++i) {
    const TSQLiteAffinity affinity = SqliteAffinity(sqlite3_column_decltype(FStatement, int(i)));
    FByStorageClass[i] = affinity == TSQLiteAffinity::Numeric || affinity == TSQLiteAffinity::Blob;
  }
}

bool TSQLiteRowCursor::Step() {
  // After the end or a failure the statement has been reset, and stepping it again would rerun the
  // query, so later calls return false.
  if (FDone) return false;
  const int result = sqlite3_step(FStatement);
  if (result == SQLITE_ROW) return true;
  FDone = true;
  if (result == SQLITE_DONE) {
    // Ends the read transaction now, as the driver does at the end of a result.
    sqlite3_reset(FStatement);
    return false;
  }
  // The driver's failure: SQLite's message (after a reset for the generic
  // error, which then tells the specific one) and its own description.
  QString message;
  int code = result;
  // For the generic SQLITE_ERROR the reset returns the specific code and the message is read after
  // it; for other codes the message is read before the reset.
  if (result == SQLITE_ERROR) {
    code = sqlite3_reset(FStatement);
    message = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(FHandle)));
  } else {
    message = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(FHandle)));
    sqlite3_reset(FStatement);
  }
  throw EDBError(FProvider.ErrorText(QSqlError(QStringLiteral("Unable to fetch row"), message,
                                               QSqlError::ConnectionError, QString::number(code))));
}

bool TSQLiteRowCursor::IsNull(int column) const {
  return sqlite3_column_type(FStatement, column) == SQLITE_NULL;
}

TValueClass TSQLiteRowCursor::ValueClass(int column) const {
  const int storage = sqlite3_column_type(FStatement, column);
  if (storage == SQLITE_NULL) return TValueClass::Null;
  // A column declared INTEGER gives ByType for every value. One declared NUMERIC gives Number for
  // 12 or 1.5, Text for 'abc', and ByType for an integer in a boolean column.
  if (!FByStorageClass[size_t(column)]) return TValueClass::ByType;
  switch (storage) {
    case SQLITE_INTEGER:
      return FTypes[size_t(column)] == ftBoolean ? TValueClass::ByType : TValueClass::Number;
    case SQLITE_FLOAT:
      return TValueClass::Number;
    default:
      return TValueClass::Text;
  }
}

QVariant TSQLiteRowCursor::Value(int column) const {
  switch (sqlite3_column_type(FStatement, column)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(FStatement, column)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(FStatement, column));
    case SQLITE_BLOB: {
      const void* bytes = sqlite3_column_blob(FStatement, column);
      return QVariant(
          QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(FStatement, column)));
    }
    case SQLITE_NULL:
      // A null value becomes a null variant typed as QString.
      return QVariant(QMetaType::fromType<QString>());
    default: {
      std::u16string text;
      AppendText(column, text);
      return QVariant(QString::fromUtf16(text.data(), qsizetype(text.size())));
    }
  }
}

void TSQLiteRowCursor::AppendText(int column, std::u16string& to) const {
  const TFieldType type = FTypes[size_t(column)];
  // 64 bytes hold any 64-bit integer's digits and a double's shortest round-trip form.
  char buffer[64];
  switch (sqlite3_column_type(FStatement, column)) {
    case SQLITE_NULL:
      return;
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(FStatement, column);
      // SQLite keeps booleans as 0 and 1.
      if (type == ftBoolean) {
        to += value != 0 ? u"True" : u"False";
        return;
      }
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      AppendAscii(buffer, size_t(result.ptr - buffer), to);
      return;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(FStatement, column);
      if (!std::isfinite(value)) {
        to += value < 0 ? u"-Infinity" : u"Infinity";  // SQLite keeps no NaN
        return;
      }
      // at marks where this value's text starts; it is passed to LocalizeFrom.
      const size_t at = to.size();
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      AppendAscii(buffer, size_t(result.ptr - buffer), to);
      LocalizeFrom(at, FDecimalSeparator, to);
      return;
    }
    case SQLITE_BLOB: {
      const auto* bytes =
          static_cast<const unsigned char*>(sqlite3_column_blob(FStatement, column));
      AppendHex(bytes, size_t(sqlite3_column_bytes(FStatement, column)), to);
      return;
    }
    default: {
      const size_t at = to.size();
      const unsigned char* text = sqlite3_column_text(FStatement, column);
      AppendSqliteUtf8(text, size_t(sqlite3_column_bytes(FStatement, column)), to);
      // A number kept as text in a decimal column, such as "1.5", also gets the user's separator.
      if (IsDecimalFieldType(type)) LocalizeFrom(at, FDecimalSeparator, to);
      return;
    }
  }
}

bool TSQLiteRowCursor::CanReadOffThread() const {
  // A library built without mutexes must stay on one thread.
  return sqlite3_threadsafe() != 0;
}

void TSQLiteRowCursor::Interrupt() {
  // Can be called from another thread: the step under way then fails, and Step throws.
  sqlite3_interrupt(FHandle);
}
