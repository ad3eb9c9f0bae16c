#pragma once
// Runs the built tarvelo binary on real files and reads what it produced.
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

#include "qt_test_support.h"
#include "workbook_json.h"

namespace cmdlinetest {

struct TRunResult {
  int ExitCode = -1;
  QString StdOut;
  QString StdErr;
};

// Runs TARVELO_BINARY_DIR/src/tarvelo with the arguments (each one argv entry).
TRunResult RunTarvelo(const QStringList& arguments, const QString& workingFolder = QString());
// RunTarvelo with a file-size limit (RLIMIT_FSIZE, bytes) in the child, whose
// writes beyond it fail with EFBIG as on a full disk.
TRunResult RunTarveloWithFileSizeLimit(const QStringList& arguments, long bytes);
// Runs a program (a written batch script) and returns its result.
TRunResult RunProgram(const QString& program, const QStringList& arguments);

// Builds the sample into the folder (sample/make_sample.py); returns the
// database path. The sessions are in folder/sessions.
QString MakeSample(const QString& folder);

// The sheets of a workbook as read by openpyxl or xlrd: names, and rows as
// texts ("~" empty cell, "#" + number, the text itself).
using testsupport::ReadSheets;
using testsupport::SheetCells;
using testsupport::SheetNames;

QString ReadText(const QString& file);
void WriteText(const QString& file, const QString& text);
// Runs SQL on a SQLite file with the sqlite3 shell; returns its output.
QString Sqlite(const QString& database, const QString& sql);

}  // namespace cmdlinetest
