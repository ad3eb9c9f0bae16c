/*
 * Tests detail::AppendMySqlValueText, which turns the raw bytes of a MySQL column of each TKind
 * into UTF-16 text appended to an output. It also tests OdbcConnectionString, which builds an ODBC
 * string and braces risky values, and WithoutOdbcPassword, which takes the password out of such a
 * string. QodbcDatabaseName puts the data source name first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "db/field_value_text.h"
#include "db/mysql_row_cursor.h"
#include "db/odbc_uni_provider.h"

namespace {

// The output starts as "x" and the first character is dropped afterwards, so the check also proves
// the call appends. The length is passed explicitly, so embedded zero bytes count.
std::string Text(TMySQLRowCursor::TKind kind, const char* data, unsigned long length) {
  std::u16string out = u"x";
  detail::AppendMySqlValueText(kind, data, length, u'.', out);
  return QString::fromStdU16String(out.substr(1)).toStdString();
}

TEST(MySqlValueText, ServerTextsBecomeTheProgramsTexts) {
  using K = TMySQLRowCursor::TKind;
  // Bits bytes read big-endian: 0x0A,0xAA is 10*256+170 = 2730. Double exponents are rewritten as
  // "e+300". Text bytes pass through, including 4-byte UTF-8 (4+1+1+1+4 = 11 bytes).
  const struct {
    K kind;
    const char* data;
    unsigned long length;
    const char* text;
  } cases[] = {
      {K::Digits, "-12345678901234567890.0123456789", 32, "-12345678901234567890.0123456789"},
      {K::Digits, "18446744073709551615", 20, "18446744073709551615"},
      {K::Float, "0.1", 3, "0.1"},
      {K::Float, "-1.5e-30", 8, "-1.5e-30"},
      {K::Double, "1.5e300", 7, "1.5e+300"},
      {K::Double, "0.30000000000000004", 19, "0.30000000000000004"},
      {K::Bit1, "\x01", 1, "True"},
      {K::Bit1, "\x00", 1, "False"},
      {K::Bits, "\x0a\xaa", 2, "2730"},
      {K::Binary, "\xde\xad\x00\xff", 4, "DEAD00FF"},
      {K::Text, "838:59:59", 9, "838:59:59"},
      {K::Text, "0000-00-00", 10, "0000-00-00"},
      {K::Text, "\xf0\x9d\x84\x9e x \xf0\x9f\x98\x80", 11, "\xf0\x9d\x84\x9e x \xf0\x9f\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.kind, c.data, c.length), c.text) << c.text;
  // The user's decimal separator in numbers, never in texts.
  std::u16string out;
  // Both calls append to one output. The ',' separator replaces '.' in the Digits value only,
  // which gives "-0,25" followed by the unchanged "1.5".
  detail::AppendMySqlValueText(K::Digits, "-0.25", 5, u',', out);
  detail::AppendMySqlValueText(K::Text, "1.5", 3, u',', out);
  EXPECT_EQ(out, u"-0,251.5");
}

TEST(OdbcKindConnectionString, ValuesThatCouldAddAttributesGoInBraces) {
  EXPECT_EQ(OdbcConnectionString("", "Sales", "report", "pw"), "DSN=Sales;UID=report;PWD=pw");
  // With a base string given, it is used without its trailing ';', and the DSN name is not added.
  // Empty user and password add nothing.
  EXPECT_EQ(OdbcConnectionString("DRIVER={SQLite3};Database=/d.db;", "Sales", "", ""),
            "DRIVER={SQLite3};Database=/d.db");
  // Values with ';' or braces are wrapped in braces, and each '}' inside is doubled: "p}w{ "
  // becomes "{p}}w{ }".
  EXPECT_EQ(OdbcConnectionString("", "Sales", "a;DSN=x", "p}w{ "),
            "DSN=Sales;UID={a;DSN=x};PWD={p}}w{ }");
}

// PWD and password keys are matched in any case and removed with their values, and doubled braces
// are unescaped ("a;b}}c" gives "a;b}c"). An empty Pwd= gives an empty password. With no password
// key, the out-parameter keeps its old value.
TEST(OdbcKindConnectionString, PasswordsAreTakenOutOfTheString) {
  const struct {
    const char* string;
    const char* without;
    const char* password;
  } cases[] = {
      {"DSN=x;PWD=secret;UID=u", "DSN=x;UID=u", "secret"},
      {"Driver={D};password={a;b}}c};Database=d", "Driver={D};Database=d", "a;b}c"},
      {"DSN=x;Pwd=", "DSN=x", ""},
      {"DSN=x;UID=u", "DSN=x;UID=u", "kept"},
  };
  for (const auto& c : cases) {
    QString password = "kept";
    EXPECT_EQ(WithoutOdbcPassword(c.string, password).toStdString(), c.without) << c.string;
    EXPECT_EQ(password.toStdString(), c.password) << c.string;
  }
}

TEST(OdbcKindConnectionString, QodbcGetsTheDataSourceNameFirst) {
  // QODBC puts "DSN=" before a text that names no driver, server or file.
  EXPECT_EQ(QodbcDatabaseName("DSN=Sales;UID=u"), "Sales;UID=u");
  // A dsn key in any case and position is moved to the front. Strings naming a DRIVER or FILEDSN
  // come back unchanged.
  EXPECT_EQ(QodbcDatabaseName("UID=u;dsn=Sales"), "Sales;UID=u");
  EXPECT_EQ(QodbcDatabaseName("DRIVER={SQLite3};Database=/d.db"),
            "DRIVER={SQLite3};Database=/d.db");
  EXPECT_EQ(QodbcDatabaseName("FILEDSN=/etc/x.dsn"), "FILEDSN=/etc/x.dsn");
}

}  // namespace
