/*
 * Checks FieldValueText, which writes the display text of a QVariant into a QString the caller
 * owns, using the field type where the variant alone does not decide (bytes as hex digits, an
 * integer 0 as a boolean). The Text helper pre-fills its output, so each expectation also shows
 * that old contents are replaced. The second test checks that the caller's reserved buffer is
 * written into rather than reallocated.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QUuid>

#include "db/field_value_text.h"

namespace {

// Starting from "stale" means an expected empty result proves the call cleared the old text
// instead of appending to it or leaving it.
QString Text(const QVariant& value, TFieldType type = ftUnknown) {
  QString out = "stale";
  FieldValueText(value, type, out);
  return out;
}

TEST(FieldValueText, GivesThePlatformTextOfEachKindOfValue) {
  // This is an ASSERT because every number expectation below uses '.' as the separator; under
  // another locale the test stops here.
  ASSERT_EQ(NumberDecimalSeparator(), QChar('.'));  // tests run in the C locale
  EXPECT_EQ(Text(QVariant()), "");
  EXPECT_EQ(Text(QVariant(QMetaType(QMetaType::QString))), "");
  EXPECT_EQ(Text(QByteArray("\x0A\xFF", 2), ftVarBytes), "0AFF");
  EXPECT_EQ(Text(QByteArray(), ftBytes), "");
  EXPECT_EQ(Text(QByteArray("\x00\x10", 2), ftBlob), "0010");
  EXPECT_EQ(Text(qlonglong(-9007199254740993LL)), "-9007199254740993");
  EXPECT_EQ(Text(quint64(18446744073709551615ULL)), "18446744073709551615");
  EXPECT_EQ(Text(2.5), "2.5");
  // Doubles get the shortest text that reads back as the same value, so 0.1 + 0.2 shows 17
  // significant digits and 2.5 has no trailing zeros.
  EXPECT_EQ(Text(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(Text(true), "True");
  // The field type decides here: a plain integer 0 reads as False because the type is ftBoolean.
  EXPECT_EQ(Text(qlonglong(0), ftBoolean), "False");
  EXPECT_EQ(Text(QString("123.4500"), ftBCD), "123.4500");
  EXPECT_EQ(Text(QDate(2014, 6, 1)), "2014-06-01");
  EXPECT_EQ(Text(QTime(7, 5, 3)), "07:05:03");
  // Milliseconds are written only when nonzero, and always as three digits, so 40 ms gives ".040".
  EXPECT_EQ(Text(QTime(7, 5, 3, 40)), "07:05:03.040");
  EXPECT_EQ(Text(QDateTime(QDate(2014, 6, 2), QTime(10, 20, 30))), "2014-06-02 10:20:30");
  EXPECT_EQ(Text(QDateTime(QDate(2014, 6, 2), QTime(10, 20, 30, 123))), "2014-06-02 10:20:30.123");
  EXPECT_EQ(Text(QUuid("{6f9619ff-8b86-d011-b42d-00c04fc964ff}")),
            "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
}

TEST(FieldValueText, ReusesTheCallersBuffer) {
  QString out;
  out.reserve(64);
  const QChar* buffer = out.constData();
  FieldValueText(qlonglong(123456), ftInteger, out);
  FieldValueText(QDate(2001, 2, 3), ftDate, out);
  EXPECT_EQ(out, "2001-02-03");
  // Pointer equality shows that neither write reallocated, and the shorter date text fully
  // replaced the longer number.
  EXPECT_EQ(out.constData(), buffer);
}

}  // namespace
