/*
 * Checks how BuildOdbcConnectionString turns TOdbcSettings and a TOdbcLogin into a connection
 * string. Every value is wrapped in braces. Integrated login drops UID and PWD. An empty database
 * or TDS version drops that attribute, and ExtraAttributes is appended as given. Values that hold
 * separators stay inside their braces, so they cannot add attributes.
 */
#include <gtest/gtest.h>

#include "db/db_error.h"
#include "db/odbc_connection_string.h"

namespace {

// Base login that each test copies before changing only the fields it checks.
TOdbcLogin Login() {
  TOdbcLogin login;
  login.Server = "db.example.org";
  login.Port = 1433;
  login.Database = "Sales";
  login.Username = "sa";
  login.Password = "pw";
  return login;
}

TEST(OdbcConnectionString, BracesEveryValue) {
  EXPECT_EQ(BuildOdbcConnectionString(TOdbcSettings(), Login()),
            "DRIVER={FreeTDS};SERVER={db.example.org};PORT={1433};DATABASE={Sales};UID={sa};"
            "PWD={pw};TDS_Version={7.4};");
}

TEST(OdbcConnectionString, IntegratedLoginLeavesUserAndPasswordOut) {
  TOdbcLogin login = Login();
  login.WindowsAuthentication = true;
  login.Port = 14330;
  EXPECT_EQ(BuildOdbcConnectionString(TOdbcSettings(), login),
            "DRIVER={FreeTDS};SERVER={db.example.org};PORT={14330};DATABASE={Sales};"
            "Trusted_Connection={Yes};TDS_Version={7.4};");
}

TEST(OdbcConnectionString, AnInstanceNameOnTheDefaultPortIsLookedUp) {
  TOdbcLogin login = Login();
  // A backslash instance name with Port still at 1433 leaves PORT out of the string.
  login.Server = "host\\SQLEXPRESS";
  login.Database.clear();
  TOdbcSettings settings;
  settings.TdsVersion.clear();
  settings.ExtraAttributes = "Encryption=require";
  EXPECT_EQ(BuildOdbcConnectionString(settings, login),
            "DRIVER={FreeTDS};SERVER={host\\SQLEXPRESS};UID={sa};PWD={pw};Encryption=require;");
}

TEST(OdbcConnectionString, SeparatorsInValuesCannotAddAttributes) {
  TOdbcLogin login = Login();
  login.Password = "a;PORT=4;b}c";
  login.Username = "x=y";
  TOdbcSettings freeTds;
  EXPECT_EQ(BuildOdbcConnectionString(freeTds, login),
            "DRIVER={FreeTDS};SERVER={db.example.org};PORT={1433};DATABASE={Sales};UID={x=y};"
            "PWD={a;PORT=4;b}c};TDS_Version={7.4};");
  TOdbcSettings standard;
  standard.Driver = "ODBC Driver 18 for SQL Server";
  standard.TdsVersion.clear();
  // For this driver a closing brace is doubled, so b}c becomes b}}c. FreeTDS keeps b}c as it is.
  EXPECT_EQ(BuildOdbcConnectionString(standard, login),
            "DRIVER={ODBC Driver 18 for SQL Server};SERVER={db.example.org};PORT={1433};"
            "DATABASE={Sales};UID={x=y};PWD={a;PORT=4;b}}c};");

  // FreeTDS ends a braced value at "};" and has no escape for it.
  login.Password = "a};PORT=4";
  try {
    BuildOdbcConnectionString(freeTds, login);
    FAIL();
  } catch (const EDBError& e) {
    EXPECT_EQ(e.Message(), "The ODBC driver cannot take the text \"};\" in PWD");
    // The message names the attribute but does not quote its value.
    EXPECT_FALSE(e.Message().contains("PORT=4"));
  }
  // With false as the last argument the value is not refused. Its brace is doubled instead, giving
  // {a}};PORT=4}.
  EXPECT_EQ(QuoteOdbcValue("PWD", "a};PORT=4", false), "{a}};PORT=4}");
}

}  // namespace
