/*
 * Reads an unbuffered MySQL result one row at a time and writes each value as text or as a
 * QVariant, according to the kind the provider chose for its column. Step loads FRow and FLengths.
 * Value and AppendText both go through AppendMySqlValueText: Value returns binary and bit columns
 * raw and always uses '.', while AppendText uses the locale's separator. The destructor stops a
 * result left early, frees it and reads any further results, so the connection is free again.
 */
#include "db/mysql_row_cursor.h"

#include <mysql.h>

#include <QByteArray>
#include <charconv>
#include <string>

#include "db/db_error.h"
#include "db/field_value_text.h"
#include "db/row_text.h"

namespace {

// Only the part appended here is localized, because the buffer's old size marks where it starts;
// text already in `to` keeps its separators.
void AppendLocalized(const char* text, size_t length, char16_t separator, std::u16string& to) {
  const size_t at = to.size();
  AppendAscii(text, length, to);
  LocalizeFrom(at, separator, to);
}

void AppendUtf8(const char* text, size_t length, std::u16string& to) {
  const QString value = QString::fromUtf8(text, qsizetype(length));
  to.append(reinterpret_cast<const char16_t*>(value.utf16()), size_t(value.size()));
}

// A bit field arrives as its bytes, most significant first.
unsigned long long BitValue(const char* data, unsigned long length) {
  // Example: bytes 0x01 0x02 give (1 << 8) | 2 = 258.
  unsigned long long value = 0;
  for (unsigned long i = 0; i < length; ++i)
    value = (value << 8) | static_cast<unsigned char>(data[i]);
  return value;
}

// The shortest round-trip digits of the value the server's text stands for;
// the server's own text when it is not a number this way (it always is).
template <class Real>
void AppendReal(const char* text, unsigned long length, char16_t separator, std::u16string& to) {
  Real value{};
  const auto parsed = std::from_chars(text, text + length, value);
  // Text that is not wholly one number, or is out of range, is written as the server sent it.
  if (parsed.ec != std::errc() || parsed.ptr != text + length) {
    AppendLocalized(text, length, separator, to);
    return;
  }
  // Sixty-four characters exceed the longest shortest form of a double, so to_chars succeeds here.
  // A float stored as 3.14 prints as 3.14, not the longer digits a widening to double would give.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendLocalized(buffer, size_t(written.ptr - buffer), separator, to);
}

}  // namespace

QString MySqlErrorText(st_mysql* handle) {
  const QString message = QString::fromUtf8(mysql_error(handle)).trimmed();
  const unsigned int number = mysql_errno(handle);
  // Without an error number the message stands alone, with no "[0]".
  if (number == 0) return message;
  return message + QStringLiteral(" [") + QString::number(number) + QLatin1Char(']');
}

namespace detail {

void AppendMySqlValueText(TMySQLRowCursor::TKind kind, const char* data, unsigned long length,
                          char16_t decimalSeparator, std::u16string& to) {
  using TKind = TMySQLRowCursor::TKind;
  switch (kind) {
    case TKind::Digits:
      AppendLocalized(data, length, decimalSeparator, to);
      return;
    case TKind::Float:
      AppendReal<float>(data, length, decimalSeparator, to);
      return;
    case TKind::Double:
      AppendReal<double>(data, length, decimalSeparator, to);
      return;
    case TKind::Binary:
      AppendHex(reinterpret_cast<const unsigned char*>(data), length, to);
      return;
    case TKind::Bit1:
      to.append(BitValue(data, length) != 0 ? u"True" : u"False");
      return;
    case TKind::Bits: {
      // Twenty-four characters hold the largest 64-bit value, which has 20 digits.
      char buffer[24];
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, BitValue(data, length));
      AppendAscii(buffer, size_t(written.ptr - buffer), to);
      return;
    }
    case TKind::Text:
      AppendUtf8(data, length, to);
      return;
  }
}

}  // namespace detail

TMySQLRowCursor::TMySQLRowCursor(st_mysql* handle, st_mysql_res* result, std::vector<TKind> kinds)
    : FHandle(handle),
      FResult(result),
      FKinds(std::move(kinds)),
      FDecimalSeparator(char16_t(NumberDecimalSeparator().unicode())) {}

TMySQLRowCursor::~TMySQLRowCursor() {
  if (FResult) {
    // A result already read to its end needs no stopping; otherwise the stop must come before the
    // free below.
    if (!FDone) StopSending();
    mysql_free_result(FResult);
  }
  // Results a statement left behind (a procedure's status) must be read before
  // the connection runs anything else.
  while (mysql_more_results(FHandle) && mysql_next_result(FHandle) == 0) {
    if (MYSQL_RES* rest = mysql_store_result(FHandle)) mysql_free_result(rest);
  }
}

void TMySQLRowCursor::StopSending() {
  // Freeing the result reads every row the server still has to send; most
  // results left early have few, so a few are read first.
  for (int i = 0; i < kRowsReadBeforeStopping; ++i)
    if (!mysql_fetch_row(FResult)) return;
  StopQuery(FHandle);
}

void StopQuery(st_mysql* handle) {
  // A separate connection is needed because the busy one can send nothing while its result
  // streams.
  MYSQL* other = mysql_init(nullptr);
  if (!other) return;
  // Five seconds bound how long a stop attempt can delay destroying the cursor.
  unsigned int timeout = 5;
  mysql_optionsv(other, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  // An encrypted session is stopped through an encrypted connection only.
  if (mysql_get_ssl_cipher(handle)) {
    my_bool enforce = 1;
    mysql_optionsv(other, MYSQL_OPT_SSL_ENFORCE, &enforce);
  }
  if (mysql_real_connect(other, handle->host, handle->user, handle->passwd, nullptr, handle->port,
                         handle->unix_socket, 0)) {
    // The kill names the busy connection by its thread id, so only its running statement ends.
    const std::string sql = "kill query " + std::to_string(mysql_thread_id(handle));
    // When it fails, the rest of the rows are read and dropped instead.
    mysql_real_query(other, sql.data(), static_cast<unsigned long>(sql.size()));
  }
  mysql_close(other);
}

bool TMySQLRowCursor::Step() {
  // Once the end or an error is reached, later calls return false without touching the result.
  if (FDone) return false;
  FRow = mysql_fetch_row(FResult);
  if (!FRow) {
    FDone = true;
    FLengths = nullptr;
    // A null row is either the end or a failure; only a nonzero error number turns it into
    // EDBError.
    if (mysql_errno(FHandle) != 0) throw EDBError(MySqlErrorText(FHandle));
    return false;
  }
  FLengths = mysql_fetch_lengths(FResult);
  return true;
}

bool TMySQLRowCursor::IsNull(int column) const {
  // Before the first Step, or after the end, there is no row, so every column reads as null.
  return !FRow || FRow[column] == nullptr;
}

QVariant TMySQLRowCursor::Value(int column) const {
  // A null still carries the QString type, so the caller sees a null string.
  if (IsNull(column)) return QVariant(QMetaType::fromType<QString>());
  const char* data = FRow[column];
  const unsigned long length = FLengths[column];
  switch (FKinds.at(size_t(column))) {
    case TKind::Binary:
      return QByteArray(data, qsizetype(length));
    case TKind::Bit1:
      return BitValue(data, length) != 0;
    case TKind::Bits:
      return QVariant::fromValue(BitValue(data, length));
    default:
      break;
  }
  std::u16string text;
  detail::AppendMySqlValueText(FKinds.at(size_t(column)), data, length, u'.', text);
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

void TMySQLRowCursor::AppendText(int column, std::u16string& to) const {
  if (IsNull(column)) return;
  // Unlike Value, this writes the locale's decimal separator, captured at construction.
  detail::AppendMySqlValueText(FKinds.at(size_t(column)), FRow[column], FLengths[column],
                               FDecimalSeparator, to);
}
