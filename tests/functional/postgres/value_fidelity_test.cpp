// Numbers of the real server arrive exactly or are kept as text and said:
// floats with every digit, infinities and NaN as texts, numeric values beyond a
// double as their exact digits, NULLs as empty cells with typed cells; into
// xlsx and xls, read back with openpyxl and xlrd.
#include "pg_test_support.h"

namespace pgtest {
namespace {

class ValueFidelity : public ServerSuite, public ::testing::WithParamInterface<const char*> {};

QString Number(double value) {
  return QLatin1Char('#') + QString::number(value, 'g', 17);
}

TEST_P(ValueFidelity, NumbersAreExactOrKeptAsText) {
  const QString book = Path(QStringLiteral("values.") + GetParam());
  const QString session = Path(QStringLiteral("values_") + GetParam() + ".ulq");
  WriteSession(session,
               QuerySession("select 3.141592653589793::float8 as pi, 1.2345678901234e-7::float8 as "
                            "small, 'Infinity'::float8 as inf, '-Infinity'::float8 as ninf, "
                            "'NaN'::float8 as fnan, 'NaN'::numeric as nnan, 0.1::numeric as "
                            "tenth, 12345678901234567890.123456789::numeric as wide, "
                            "'1e400'::numeric as huge, 9007199254740993::bigint as big, "
                            "null::numeric as none, null::text as nothing",
                            book, "Values"));
  const TRunResult run =
      RunTarvelo(LogonArguments(Port()) + QStringList{"session=" + session, "typed_cells=1"});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr;
  const QList<QStringList> rows = SheetCells(book, "Values");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1], (QStringList{Number(3.141592653589793), Number(1.2345678901234e-7), "Infinity",
                                  "-Infinity", "NaN", "NaN", "#0.10000000000000001",
                                  "12345678901234567890.123456789", "1" + QString(400, '0'),
                                  "#9007199254740992", "~", "~"}));
  EXPECT_TRUE(run.StdErr.contains(
      "warning: Data notes: 2 numbers kept as text; 1 number rounded to the nearest double; 4 "
      "infinities or NaNs written as text\n"))
      << run.StdErr;
}

INSTANTIATE_TEST_SUITE_P(Formats, ValueFidelity, ::testing::Values("xlsx", "xls"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace pgtest
