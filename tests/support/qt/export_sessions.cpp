/*
 * Builds the key/value lines of a session's Unload section from shared pieces. A head names the
 * convert, source and destination types, source and destination blocks follow, and a tail holds
 * the row and error settings. The lines are written as CRLF-terminated UTF-8 text. The built
 * binary runs as a child process, and cell texts are turned into the forms that SheetCells results
 * are compared with. Workbooks are read back through the ReadSheets helpers.
 */
#include "export_sessions.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "workbook_json.h"

namespace testsupport {

namespace {

TIniLines Head(const QString& convertType, const QString& sourceType, const QString& destType) {
  return {{"ConvertType", convertType},
          {"SourceType", sourceType},
          {"DestType", destType},
          {"SourceStoreType", ""}};
}

TIniLines Tail() {
  return {{"LoadRowsType", "All"},
          {"LoadRows", "0"},
          {"SkipRows", "0"},
          {"ErrorsToAllow", "0"},
          {"LogFile", ""}};
}

TIniLines TableSource(const QString& schema, const QString& table) {
  return {{"Columns", ""},          {"SelectedColumnNames", ""}, {"MapColumns", "0"},
          {"SourceSchema", schema}, {"ShowViews", "1"},          {"SourceTable", table}};
}

TIniLines WorkbookDest(const QString& workbook, const QString& sheet) {
  // The row limit follows the format: 65536 for a name ending in ".xls", 1048576 for any other
  // name.
  const int limit = workbook.endsWith(".xls") ? 65536 : 1048576;
  return {{"DestFile", workbook},
          {"Encoding", ""},
          {"SheetName", sheet},
          {"SaveType", "Replace"},
          {"RecordLimit", QString::number(limit)},
          {"ReplaceExistFile", "-1"},
          {"Fields", ""}};
}

}  // namespace

void WriteSession(const QString& file, const TIniLines& unload) {
  QString text = QStringLiteral("[Unload]\r\n");
  // Keys go out in list order, each as key=value ending in CRLF; a duplicated key is written twice
  // as given.
  for (const auto& [key, value] : unload) text += key + QLatin1Char('=') + value + "\r\n";
  QFile out(file);
  out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  out.write(text.toUtf8());
}

TIniLines TableSession(const QString& schema, const QString& table, const QString& workbook,
                       const QString& sheet) {
  return Head("TableToExcel", "Table", "Excel") + TableSource(schema, table) +
         WorkbookDest(workbook, sheet) + Tail();
}

TIniLines QuerySession(const QString& sql, const QString& workbook, const QString& sheet) {
  QString stored = sql;
  // CRLF line breaks in the SQL become the {<br>} marker, so a query of several lines fits one ini
  // value.
  stored.replace("\r\n", "{<br>}");
  return Head("QueryToExcel", "Query", "Excel") +
         TIniLines{
             {"Columns", ""}, {"SelectedColumnNames", ""}, {"MapColumns", "0"}, {"Sql", stored}} +
         WorkbookDest(workbook, sheet) + Tail();
}

TIniLines TableSetSession(const QString& schema, const QString& items, const QString& workbook,
                          const QString& sheet) {
  return Head("TableSetToExcel", "TableSet", "Excel") + TIniLines{{"SelectedItems", items}} +
         TableSource(schema, items.section(',', 0, 0).remove('"')) + WorkbookDest(workbook, sheet) +
         Tail();
}

TIniLines TableSetToFilesSession(const QString& schema, const QString& items, const QString& folder,
                                 const QString& extension) {
  // Any extension other than "xls" gives the xlsx file type.
  const QString fileType = extension == "xls" ? "Xls (Excel)" : "Xlsx (Excel 2007)";
  return Head("TableSetToExcelSet", "TableSet", "ExcelSet") +
         TIniLines{{"SourceSchema", schema}, {"ShowViews", "1"},
                   {"SelectedItems", items}, {"DestFolder", folder},
                   {"DestFile", ""},         {"Encoding", ""},
                   {"FileType", fileType},   {"StoreType", "1 Table 1 File"},
                   {"RecordLimit", "65536"}} +
         Tail();
}

TRunResult RunTarvelo(const QStringList& arguments, const QStringList& environment) {
  QProcess process;
  if (!environment.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each entry splits at its first '=': "A=b=c" sets A to "b=c".
    for (const QString& entry : environment)
      env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
  }
  // TARVELO_BINARY_DIR is a build-time string joined into the literal.
  process.start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"), arguments);
  TRunResult result;
  // If the process does not start within 10 s, the result keeps ExitCode -1 and an empty StdErr.
  if (!process.waitForStarted(10000)) return result;
  // Closing stdin gives the child end-of-file, so it cannot wait on input.
  process.closeWriteChannel();
  process.waitForFinished(300000);
  // After up to five minutes of waiting, an abnormal exit reports -2 in place of an exit code.
  result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  result.StdErr = QString::fromLocal8Bit(process.readAllStandardError());
  return result;
}

QString NumberCell(const QString& text) {
  // Example: "1.50" gives 1.5 and so "#1.5". With 17 significant digits the whole double shows, so
  // "0.1" gives "#0.10000000000000001"; text that is not a number gives "#0".
  return QLatin1Char('#') + QString::number(text.toDouble(), 'g', 17);
}

QString ExpectedCell(const QString& text, TFieldType type) {
  // Text columns keep the value as is, empty values included.
  if (!IsNumericFieldType(type)) return text;
  if (text.isEmpty()) return QStringLiteral("~");
  // A fraction of more than 15 significant digits is more than a double holds
  // (the fixtures' floating values all have fewer): it stays text.
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  // Only plain decimals are checked; integers and exponent forms go straight to NumberCell.
  if (point >= 0 && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
    QString digits = text.left(point) + text.mid(point + 1);
    // Leading zeros and the sign are dropped, so "-0.00012" counts only the digits "12".
    digits.remove(QLatin1Char('-'));
    while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    QString fraction = text.mid(point + 1);
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    const qsizetype trailing = text.size() - point - 1 - fraction.size();
    // trailing counts the zeros cut from the end of the fraction. Example: "12.50" gives the
    // digits "1250", fraction "5", trailing 1, so 3 digits and a number. "0.1234567890123456789"
    // gives 19 digits and stays text.
    if (!fraction.isEmpty() && digits.size() - trailing > 15) return text;
  }
  return NumberCell(text);
}

QList<QStringList> SheetCells(const QString& workbook, const QString& sheet) {
  // Every call reads the workbook again through the real readers.
  return SheetCells(ReadSheets(workbook), sheet);
}

QStringList SheetNamesOf(const QString& workbook) {
  return SheetNames(ReadSheets(workbook));
}

QString ReadText(const QString& file) {
  QFile in(file);
  // A missing or unreadable file reads as empty text, so a run that left no log still compares.
  if (!in.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(in.readAll());
}

}  // namespace testsupport
