#pragma once
// End-to-end export tests of a database kind: session files for the four kinds
// of export, the built tarvelo binary run from the command line, and the cells
// of the written workbooks as the real readers (openpyxl, xlrd) see them.
#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <tuple>

#include "engine/io/field_type.h"

namespace testsupport {

using TIniLines = QList<QPair<QString, QString>>;

// A session file with an "Unload" section holding the lines given.
void WriteSession(const QString& file, const TIniLines& unload);

// The "Unload" lines of the four kinds of export. A workbook name ending in
// ".xls" gives an xls file, ".xlsx" an xlsx file.
TIniLines TableSession(const QString& schema, const QString& table, const QString& workbook,
                       const QString& sheet);
TIniLines QuerySession(const QString& sql, const QString& workbook, const QString& sheet);
TIniLines TableSetSession(const QString& schema, const QString& items, const QString& workbook,
                          const QString& sheet);
TIniLines TableSetToFilesSession(const QString& schema, const QString& items, const QString& folder,
                                 const QString& extension);

struct TRunResult {
  int ExitCode = -1;
  QString StdErr;
};
// Runs the built tarvelo binary with the arguments; it shares the test's private
// HOME, so it reads the same config.ini and data folder. `environment` entries
// ("NAME=value") are added to the test's environment.
TRunResult RunTarvelo(const QStringList& arguments, const QStringList& environment = {});

// The cells of a sheet as the real readers see them: "~" for an empty cell,
// "#" + the number (as QString::number(..., 'g', 17)) for a number, else the text.
QList<QStringList> SheetCells(const QString& workbook, const QString& sheet);
QStringList SheetNamesOf(const QString& workbook);
// "#" + the number a text stands for, as SheetCells writes it (both formats
// keep the whole double).
QString NumberCell(const QString& text);
// What a value text becomes in a cell of a column of that field type: an empty
// (NULL) value leaves a numeric cell empty ("~") and makes an empty text cell;
// a number with a fraction of more than 15 significant digits stays text.
QString ExpectedCell(const QString& text, TFieldType type);

// The sheet of a table with a key column (`keyHeader`, values 1 to 3) and one
// column per entry of `columns` (column, type, first, second): rows 1 and 2
// hold the entries' values, row 3 only NULLs.
template <class Columns>
void ExpectAllTypesSheet(const QList<QStringList>& rows, const QString& keyHeader,
                         const Columns& columns) {
  ASSERT_EQ(rows.size(), 4);
  ASSERT_EQ(rows[0].size(), int(columns.size()) + 1);
  EXPECT_EQ(rows[0][0], keyHeader);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i + 1][0], NumberCell(QString::number(i + 1)));
  for (size_t c = 0; c < columns.size(); ++c) {
    const auto& column = columns[c];
    SCOPED_TRACE(column.column);
    const int at = int(c) + 1;
    EXPECT_EQ(rows[0][at], column.column);
    EXPECT_EQ(rows[1].value(at, "~"), ExpectedCell(QString::fromUtf8(column.first), column.type));
    EXPECT_EQ(rows[2].value(at, "~"), ExpectedCell(QString::fromUtf8(column.second), column.type));
    EXPECT_EQ(rows[3].value(at, "~"), ExpectedCell("", column.type));
  }
}

QString ReadText(const QString& file);

// The workbook format of an export test's parameter: the format itself, or
// the second of a pair (a kind and the format).
inline const char* FormatOf(const char* param) {
  return param;
}
template <class Kind>
const char* FormatOf(const std::tuple<Kind, const char*>& param) {
  return std::get<1>(param);
}

// The export suite of a server kind, one test per workbook format ("xlsx",
// "xls"; `Param` is the format or a kind and the format). `Suite` gives
// Path(name) and the kind's logon: LogonArgumentsOfKind() (the command
// line's), StoreLogon(session) (a "SourceDB" section) and Password().
template <class Suite, class Param = const char*>
class TExportSuite : public Suite, public ::testing::WithParamInterface<Param> {
 protected:
  QString Ext() const { return FormatOf(this->GetParam()); }
  QString Book(const QString& name) const { return Suite::Path(name + "." + Ext()); }

  // Runs the session with the logon from the arguments, or from the session's
  // "SourceDB" section (whose DBType then also names the kind). The run must
  // succeed, and neither its log nor the session may hold the password.
  void Run(const QString& name, const TIniLines& unload, bool logonFromSession) {
    const QString session = Suite::Path(name);
    const QString logFile = Suite::Path(name + ".log");
    WriteSession(session, unload);
    QStringList arguments{"session=" + session, "logfile=" + logFile};
    if (logonFromSession)
      Suite::StoreLogon(session);
    else
      arguments = Suite::LogonArgumentsOfKind() + arguments;
    const TRunResult run = RunTarvelo(arguments);
    const QString log = ReadText(logFile);
    EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString() << log.toStdString();
    EXPECT_FALSE(log.contains(Suite::Password())) << log.toStdString();
    EXPECT_FALSE(ReadText(session).contains(Suite::Password()));
  }
};

}  // namespace testsupport
