// The row loop of one item: counting, the error limit, row windows, the
// rejected-rows file and the status events.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/exception.h"
#include "engine/convert/elapsed_time.h"
#include "engine/convert/grid_data_converter.h"
#include "engine/factory/quendry_session_object_factory.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_rows_select_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/dest_set_options.h"
#include "engine/models/source_set_options.h"
#include "engine/session/convert_session.h"
#include "engine_fakes.h"
#include "log_capture.h"
#include "qt_test_support.h"

using testsupport::TMemDestOptions;
using testsupport::TMemSourceOptions;
using testsupport::TMemWriter;

namespace {

// Returns an empty array when the file cannot be opened, so a missing rejected-rows file never
// equals expected content.
QByteArray ReadBytes(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Builds count rows of two columns, the 1-based number and "v" followed by it; Rows(2) is
// {"1","v1"},{"2","v2"}, and a count of 0 gives no rows.
QList<QStringList> Rows(int count) {
  QList<QStringList> rows;
  for (int i = 1; i <= count; ++i) rows.append({QString::number(i), QStringLiteral("v%1").arg(i)});
  return rows;
}

// One table-to-workbook item over the fakes, converted by a TGridDataConverter.
class RowLoopTest : public ::testing::Test {
 protected:
  // Rejected-rows files are sent to the temporary folder and the ten-row table "t" is set before
  // the session is built, so each test starts from these unless it calls SetTable before Run.
  void SetUp() override {
    testsupport::RegisterEngineFakes();
    testsupport::MemBadFileFolder() = temp.path();
    SetTable(Rows(10));
    // The session converts table "t" to the target "/o.xlsx", and the converter is bound to the
    // session's item before any run.
    session = factory.NewSession(*TConvertTypeOptions::CreateForConvertType("TableToExcel"));
    dynamic_cast<TMemSourceOptions&>(session->SourceSet().SourceOptions()).SetItemName("t");
    dynamic_cast<TMemDestOptions&>(session->DestSet().DestOptions()).SetTarget("/o.xlsx");
    converter.SetConvertItem(&session->ConvertItem());
  }
  void TearDown() override { testsupport::ResetEngineFakes(); }

  void SetTable(QList<QStringList> rows, QStringList columns = {"id", "value"}) {
    // Replaces table "t" in the in-memory store that the reader reads from.
    testsupport::MemTables()["t"] = {columns, rows};
  }
  // Runs the item; returns the exception text, or empty when it succeeded.
  QString Run() {
    // The item is configured again on every call, so a test can change the table or the hooks
    // between two runs, as the backup test does.
    session->ConfigOne(0);
    try {
      converter.Execute();
      return {};
    } catch (const Exception& error) {
      // Only Exception is caught; its message becomes the text that the tests compare.
      return error.Message();
    }
  }
  // Takes the most recently created writer, which after Run is the one that run used.
  TMemWriter& Writer() { return *testsupport::CreatedWriters().last(); }
  TConvertStatus& Status() { return converter.Status(); }
  // Named after the item "t" and placed in the folder set up above.
  QString BadFile() { return temp.file("t_bad.csv"); }

  testsupport::TempFolder temp;
  TQuendrySessionObjectFactory factory;
  std::unique_ptr<TConvertSession> session;
  TGridDataConverter converter;
};

TEST_F(RowLoopTest, MovesEveryRowAndCounts) {
  testsupport::TLogCapture log;
  QStringList events;
  Status().OnStart = [&](TConvertStatus& s) {
    events << QStringLiteral("start %1").arg(s.FTotalRows);
  };
  Status().OnProgress = [&](TConvertStatus& s) { events << QString::number(s.FConvertedRows); };
  Status().OnEnd = [&](TConvertStatus& s) { events << QStringLiteral("end %1").arg(s.FTotalRows); };
  int pumped = 0;
  // An interval of 0 pumps events on every row, so ten rows give ten calls.
  converter.SetProcessEvents([&] { ++pumped; }, 0);
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(Writer().Rows, Rows(10));
  EXPECT_EQ(Writer().Calls, (QStringList{"Init", "BeforeWork", "AfterWork"}));
  // Start and end report the total of 10, and progress fires once per row with the count converted
  // so far.
  EXPECT_EQ(events,
            (QStringList{"start 10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "end 10"}));
  EXPECT_EQ(pumped, 10);
  EXPECT_EQ(Status().FSourceText, "From Mem: t");
  EXPECT_EQ(Status().FDestText, "To Mem: /o.xlsx/Data");
  EXPECT_FALSE(QFile::exists(BadFile()));
  // The debug log must show each setup, start and end step of the item, and must not show the
  // sample-reading step.
  const QStringList debug = log.Debug();
  for (const char* step :
       {"SourceOptions.PrepareConvert", "SourceOptions.DataReader", "DestOptions.PrepareConvert",
        "DestOptions.DataWriter", "ConfigDataReaderWithConvertRowsSelectOptions",
        "FDataWriter.InitBySourceTableStruct", "TGridDataConverter.Init ConvertItem.Prepare",
        "TGridDataConverter.SetupNeedDebugOnRecordLevel: -1", "CalcTotalRows: 10",
        "TGridDataConverter.StartConvert DataWriter.BeforeWork",
        "TGridDataConverter.StartConvert DataReader.GotoIndex",
        "TGridDataConverter.EndConvert DataWriter.AfterWork", "TGridDataConverter.EndConvert Done"})
    EXPECT_TRUE(debug.contains(QString::fromLatin1(step))) << step;
  EXPECT_FALSE(debug.contains("FDataWriter.ReadSourceSample"));
}

struct LimitCase {
  int errorsToAllow;
  int rejectedRows;  // rows 1..n fail in SetValue
  int expectedErrors;
  int expectedWritten;
  bool limitMessage;
};

class ErrorLimit : public RowLoopTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ErrorLimit, StopsBeforeTheRowAfterTheLimitIsExceeded) {
  const LimitCase& c = GetParam();
  // The limit is set on the session before Run configures the item.
  session->Misc().SetErrorsToAllow(c.errorsToAllow);
  // The hook gets the run's writer; refusing column-0 values up to rejectedRows makes exactly the
  // first rejectedRows rows fail.
  testsupport::WriterSetup() = [&](TMemWriter& writer) {
    writer.RejectValue = [&](int column, const QString& text) {
      return column == 0 && text.toInt() <= c.rejectedRows;
    };
  };
  QStringList messages;
  Status().OnMessage = [&](TConvertStatus& s) { messages << s.FMessage; };
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(Status().FErrorCount, c.expectedErrors);
  EXPECT_EQ(Writer().Rows.size(), c.expectedWritten);
  // When the limit is exceeded its message stays in FMessage and is sent once through OnMessage.
  EXPECT_EQ(Status().FMessage.isEmpty(), !c.limitMessage);
  if (c.limitMessage) {
    EXPECT_EQ(
        messages,
        QStringList{QStringLiteral("Maxinum error count (%1) exceeded. ").arg(c.errorsToAllow)});
  }
}

// Allowing 3 errors with ten failing rows stops at the fourth error before anything is written and
// sends the limit message; three failing rows stay within the limit, so rows 4 to 10 are written;
// 0 and -1 both count every failing row without stopping or a message.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorLimit,
                         ::testing::Values(LimitCase{3, 10, 4, 0, true},
                                           LimitCase{3, 3, 3, 7, false},
                                           LimitCase{0, 10, 10, 0, false},
                                           LimitCase{-1, 6, 6, 4, false}));

TEST_F(RowLoopTest, RejectedRowsFileHoldsRawValuesQuoted) {
  // Row 2 holds quotes and row 3 a line break, to show how the file escapes them.
  SetTable({{"1", "plain"}, {"2", "say \"hi\""}, {"3", "two\r\nlines"}, {"4", "ok"}, {"5", "x"}});
  QStringList set;  // every value handed to the writer
  testsupport::WriterSetup() = [&set](TMemWriter& writer) {
    writer.RejectValue = [&set](int column, const QString& text) {
      set << text;
      return column == 1 && text == "plain";
    };
    // Rows 2 and 3 pass SetValue but the writer refuses them as whole rows.
    writer.RejectRow = [](const QStringList& row) { return row.at(0) == "2" || row.at(0) == "3"; };
  };
  testsupport::MemTables()["t"].Rows[4] = {"5", "x"};
  auto* reader = static_cast<TMemSourceOptions&>(session->SourceSet().SourceOptions()).MemReader();
  // Reading column 1 of the fifth row fails, so row 5 reaches neither the writer nor the file.
  reader->FailFilteredValueAt(5, 1);
  testsupport::TLogCapture log;
  QStringList errors;
  Status().OnError = [&](TConvertStatus& s) { errors << s.FLastError; };
  EXPECT_EQ(Run(), "");
  // Four errors: row 1 in SetValue, rows 2 and 3 in Write, row 5 in reading; only row 4 is
  // converted.
  EXPECT_EQ(Status().FErrorCount, 4);
  EXPECT_EQ(Status().FConvertedRows, 1);
  // Each value is quoted, inner quotes are doubled and the line break inside row 3 becomes a
  // space; the row that could not be read is absent.
  EXPECT_EQ(ReadBytes(BadFile()), QByteArray("\xEF\xBB\xBF"
                                             "\"1\",\"plain\"\r\n"
                                             "\"2\",\"say \"\"hi\"\"\"\r\n"
                                             "\"3\",\"two lines\"\r\n"));
  // Five messages: the four row errors, then a closing pointer to the rejected-rows file.
  ASSERT_EQ(errors.size(), 5);
  EXPECT_EQ(errors.at(0),
            "Set Value Error, at  Row 1, Col: 1 [value], Value: plain\r\nbad value: plain");
  EXPECT_EQ(errors.at(1),
            "Write Data Error, at:  Row 2\r\nCol: 0  Value: 2  Length: 1\r\n"
            "Col: 1  Value: say \"hi\"  Length: 8\r\n\r\nbad row");
  EXPECT_EQ(errors.at(3), "Read Data Error, at:  Row 5\r\ncannot read");
  // The row whose value could not be read is rejected before any of its
  // values reaches the writer.
  EXPECT_EQ(set, (QStringList{"1", "plain", "2", "say \"hi\"", "3", "two\r\nlines", "4", "ok"}));
  EXPECT_EQ(errors.at(4), "On record index 6, Please see the Bad File: " + BadFile() + ".");
  EXPECT_TRUE(
      log.Debug().contains("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(1)"));
  EXPECT_TRUE(log.Debug().contains("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(1)"));
  EXPECT_TRUE(
      log.Debug().contains("TGridDataConverter.ConvertOneRecord DataWriter.Write  Row 2: bad row"));
}

TEST_F(RowLoopTest, RejectedRowsFileBackupAndCleanUp) {
  QFile old(BadFile());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old run");
  old.close();
  // An older backup is present to show that it is overwritten, not kept beside the new one.
  QFile olderBackup(BadFile() + ".bak");
  ASSERT_TRUE(olderBackup.open(QIODevice::WriteOnly));
  olderBackup.write("older");
  olderBackup.close();

  testsupport::WriterSetup() = [](TMemWriter& writer) {
    writer.RejectRow = [](const QStringList& row) { return row.at(0) == "4"; };
  };
  EXPECT_EQ(Run(), "");
  // The previous file becomes the backup in place of "older", and the new file holds only row 4.
  EXPECT_EQ(ReadBytes(BadFile() + ".bak"), QByteArray("old run"));
  EXPECT_EQ(ReadBytes(BadFile()), QByteArray("\xEF\xBB\xBF\"4\",\"v4\"\r\n"));

  // A later run without rejected rows leaves no rejected-rows file behind.
  testsupport::WriterSetup() = nullptr;
  EXPECT_EQ(Run(), "");
  EXPECT_FALSE(QFile::exists(BadFile()));
  // The error count starts again from zero on each run.
  EXPECT_EQ(Status().FErrorCount, 0);
}

TEST_F(RowLoopTest, HeaderLineWhenTheReaderHasOne) {
  auto& source = static_cast<TMemSourceOptions&>(session->SourceSet().SourceOptions());
  // With a header row the file starts with the column names before the first rejected row.
  source.MemReader()->SetHasHeaderRow(true);
  testsupport::WriterSetup() = [](TMemWriter& writer) {
    writer.RejectRow = [](const QStringList& row) { return row.at(0) == "1"; };
  };
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(ReadBytes(BadFile()), QByteArray("\xEF\xBB\xBF\"id\",\"value\"\r\n\"1\",\"v1\"\r\n"));
}

TEST_F(RowLoopTest, UnwritableRejectedRowsFolderFallsBackToDocuments) {
  // A folder that cannot be created sends the file to a fallback under the user's documents; its
  // name is read back from the item's file creator.
  testsupport::MemBadFileFolder() = "/proc/no-such-folder";
  testsupport::WriterSetup() = [](TMemWriter& writer) {
    writer.RejectRow = [](const QStringList& row) { return row.at(0) == "1"; };
  };
  EXPECT_EQ(Run(), "");
  const QString fallback = converter.ConvertItem()->BadFileCreator().FileName();
  EXPECT_TRUE(fallback.endsWith("/Tarvelo/t_bad.csv")) << fallback.toStdString();
  EXPECT_EQ(ReadBytes(fallback), QByteArray("\xEF\xBB\xBF\"1\",\"v1\"\r\n"));
  // Removed so the fallback file does not outlive the test.
  QFile::remove(fallback);
}

TEST_F(RowLoopTest, WriteErrorLoggingIsLimited) {
  SetTable(Rows(25));
  // A limit of 0 lets all 25 rejected rows be counted without stopping the item.
  session->Misc().SetErrorsToAllow(0);
  testsupport::WriterSetup() = [](TMemWriter& writer) {
    writer.RejectRow = [](const QStringList&) { return true; };
  };
  testsupport::TLogCapture log;
  EXPECT_EQ(Run(), "");
  int individual = 0;
  for (const QString& line : log.Debug())
    if (line.startsWith("TGridDataConverter.ConvertOneRecord DataWriter.Write  Row ")) ++individual;
  // Only the first 20 write errors get a debug line each; one line marks the cut-off, and the
  // remaining five show up in the error log as "bad row".
  EXPECT_EQ(individual, 20);
  EXPECT_EQ(
      log.Debug().count("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"), 1);
  EXPECT_EQ(log.Errors().count("bad row"), 5);
  EXPECT_EQ(Status().FErrorCount, 25);
}

struct WindowCase {
  int rows;
  int reportedCount;
  const char* loadRowsType;
  int loadRows;
  int skipRows;
  QStringList firstColumn;
  int total;
};

class RowWindows : public RowLoopTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RowWindows, ConvertOnlyTheChosenRows) {
  const WindowCase& c = GetParam();
  SetTable(Rows(c.rows));
  testsupport::MemTables()["t"].ReportedCount = c.reportedCount;
  // The load type is matched without regard to case, as "Part", "PART" and "part" show.
  session->RowsSelect().SetLoadRowsType(QString::fromLatin1(c.loadRowsType));
  session->RowsSelect().SetLoadRows(c.loadRows);
  session->RowsSelect().SetSkipRows(c.skipRows);
  EXPECT_EQ(Run(), "");
  QStringList seen;
  for (const QStringList& row : Writer().Rows) seen.append(row.at(0));
  EXPECT_EQ(seen, c.firstColumn);
  // For a window the total is the window's size, not the table's.
  EXPECT_EQ(Status().FTotalRows, c.total);
  EXPECT_EQ(Status().FConvertedRows, c.firstColumn.size());
}

// Skipping 4 and loading 3 of 10 rows converts rows 5, 6 and 7 with a total of 3; skipping 99 of
// 100 leaves only row 100 although 100 are asked for; "All" ignores both counts; when counting
// fails, skipping 3 and loading 2 of 6 still gives rows 4 and 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowWindows,
    ::testing::Values(
        WindowCase{10, -2, "Part", 3, 4, {"5", "6", "7"}, 3},
        // An empty window converts nothing (and does not fall back to all rows).
        WindowCase{10, -2, "PART", 0, 2, {}, 0}, WindowCase{100, -2, "part", 100, 99, {"100"}, 1},
        WindowCase{10, -2, "All", 3, 4, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 10},
        // Counting failed: read to the end, the total becomes the rows read.
        WindowCase{4, -1, "All", 0, 0, {"1", "2", "3", "4"}, 4},
        WindowCase{6, -1, "Part", 2, 3, {"4", "5"}, 2}, WindowCase{0, -2, "All", 0, 0, {}, 0}));

// Skipping as many rows as the table holds raises the error before the loop starts.
TEST_F(RowLoopTest, SkipReachingTheTotalFailsBeforeAnyRow) {
  SetTable(Rows(100));
  session->RowsSelect().SetLoadRowsType("part");
  session->RowsSelect().SetLoadRows(100);
  session->RowsSelect().SetSkipRows(100);
  EXPECT_EQ(Run(), "Error: Skip rows (100) >= Total rows (100)");
}

TEST_F(RowLoopTest, EmptyReaderGetsNoGotoIndex) {
  SetTable({});
  auto& source = static_cast<TMemSourceOptions&>(session->SourceSet().SourceOptions());
  EXPECT_EQ(Run(), "");
  // An empty reader is never positioned, yet the writer still gets its init, start and end calls
  // while the loop never turns.
  EXPECT_TRUE(source.MemReader()->GotoIndexCalls.isEmpty());
  EXPECT_EQ(Writer().Calls, (QStringList{"Init", "BeforeWork", "AfterWork"}));
  EXPECT_EQ(converter.LoopCount(), 0);
}

TEST_F(RowLoopTest, TooFewWriterColumnsStopTheItemBeforeTheFirstRow) {
  // The writer offers one column against the two that are read.
  testsupport::WriterSetup() = [](TMemWriter& writer) { writer.SetColumns({"only"}); };
  auto& source = static_cast<TMemSourceOptions&>(session->SourceSet().SourceOptions());
  EXPECT_EQ(Run(),
            "ReadColumnCount: 2 > WriteColumnCount: 1, SourceOptions.SelectedColumnCount: 2, "
            "SourceOptions.OriginColumnCount: 2. ");
  EXPECT_TRUE(Writer().Rows.isEmpty());
  // The failed item writes nothing and leaves the reader closed.
  EXPECT_FALSE(source.MemReader()->IsOpen());
}

TEST_F(RowLoopTest, OpenFailureEndsTheItemAfterFinish) {
  auto& source = static_cast<TMemSourceOptions&>(session->SourceSet().SourceOptions());
  // The sample is read first; the conversion's own Open fails.
  testsupport::WriterSetup() = [&](TMemWriter&) {
    source.MemReader()->FailOpen("connection lost");
  };
  int ends = 0;
  Status().OnEnd = [&](TConvertStatus&) { ++ends; };
  EXPECT_EQ(Run(), "connection lost");
  EXPECT_EQ(source.MemReader()->CloseCount, 2);  // the sample reading's and Finish's
  // A failing Open ends the item without firing the end event.
  EXPECT_EQ(ends, 0);
}

TEST_F(RowLoopTest, StopEndsTheLoopBeforeTheNextRow) {
  converter.SetProcessEvents(
      [&] {
        // A stop requested after the fourth row lets no further row through.
        if (Status().FConvertedRows == 4) converter.Stop();
      },
      0);
  EXPECT_EQ(Run(), "");
  EXPECT_TRUE(converter.IsStopped());
  EXPECT_EQ(Writer().Rows.size(), 4);
  EXPECT_EQ(Status().FTotalRows, 10);  // a stopped item keeps the reported total
}

TEST_F(RowLoopTest, EventsAreProcessedEveryIntervalWhileTheClockIsReadRarely) {
  // A clock that the rows drive: each row takes `microsPerRow` of it.
  struct TCase {
    int Rows;
    int MicrosPerRow;
  };
  for (const TCase& c : {TCase{200000, 1}, TCase{300, 2000}}) {
    SCOPED_TRACE(c.MicrosPerRow);
    SetTable(Rows(c.Rows));
    qint64 reads = 0;
    Status().SetClock([&] {
      ++reads;
      // Time in ms is rows looped times microsPerRow / 1000, so 200000 rows at 1 microsecond make
      // 200 ms and 300 rows at 2000 make 600 ms.
      return qint64(converter.LoopCount()) * c.MicrosPerRow / 1000;
    });
    QList<qint64> calls;
    converter.SetProcessEvents([&] { calls.append(Status().Now()); }, 50);
    EXPECT_EQ(Run(), "");
    // For 200 ms this asks for at least 200 / 75 - 1 = 1 call, and for 600 ms at least 7.
    const qint64 total = qint64(c.Rows) * c.MicrosPerRow / 1000;
    // A call at least every one and a half intervals (the clock is read a few
    // times per interval), never two within one interval.
    EXPECT_GE(calls.size(), total / 75 - 1);
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_LE(calls.first(), 75);
    for (int i = 1; i < calls.size(); ++i) EXPECT_GE(calls.at(i) - calls.at(i - 1), 50);
    for (int i = 1; i < calls.size(); ++i) EXPECT_LE(calls.at(i) - calls.at(i - 1), 75);
    // Fast rows read the clock a few times per interval, not once per row.
    if (c.MicrosPerRow == 1) {
      // Fewer than 200 clock reads for 200000 rows, with the rows between checks grown to the
      // maximum.
      EXPECT_LT(reads, 200);
      EXPECT_EQ(converter.RowsPerClockCheck(), TIterativeConverter::kMaxRowsPerClockCheck);
    }
  }
}

struct ElapsedCase {
  qint64 ms;
  const char* text;
};

class Elapsed : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(Elapsed, FormatsHoursMinutesAndRoundedSeconds) {
  EXPECT_EQ(FormatElapsed(GetParam().ms), QString::fromLatin1(GetParam().text));
}

// Seconds round half to even: 500 ms gives 0, while 1500 and 2500 both give 2; hours go past 24,
// as 26:02:05 shows.
INSTANTIATE_TEST_SUITE_P(Cases, Elapsed,
                         ::testing::Values(ElapsedCase{0, "00:00:00"}, ElapsedCase{499, "00:00:00"},
                                           ElapsedCase{500, "00:00:00"},
                                           ElapsedCase{1500, "00:00:02"},
                                           ElapsedCase{2500, "00:00:02"},
                                           ElapsedCase{59500, "00:00:60"},
                                           ElapsedCase{61000, "00:01:01"},
                                           ElapsedCase{3600000 * 26 + 125400, "26:02:05"}));

TEST(EstimateRemaining, ScalesTheElapsedTime) {
  // The elapsed time is scaled by rows left per row done: 1000 × 75 / 25 = 3000; no rows done, a
  // zero total or every row done all give 0.
  EXPECT_EQ(EstimateRemaining(25, 100, 1000), 3000);
  EXPECT_EQ(EstimateRemaining(0, 100, 1000), 0);
  EXPECT_EQ(EstimateRemaining(10, 0, 1000), 0);
  EXPECT_EQ(EstimateRemaining(100, 100, 1000), 0);
}

}  // namespace

// The same items with the reader reading on a thread of its own and without:
// what reaches the writer, the rejected-rows file, the failure and the status
// must not tell them apart. 20,000 rows fill several batches of the thread.
class ReadAhead : public RowLoopTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The in-memory reader belonging to the session's source options.
  testsupport::TMemReader& Reader() {
    return *static_cast<TMemSourceOptions&>(session->SourceSet().SourceOptions()).MemReader();
  }
  QString RunWithReadAhead() {
    // The parameter switches reading on a separate thread on or off before the run.
    Reader().SetReadAhead(GetParam());
    bool checked = false;
    // On the first progress event the reader must be reading ahead exactly when the parameter asks
    // for it; later events are ignored.
    Status().OnProgress = [&](TConvertStatus&) {
      if (checked) return;
      checked = true;
      EXPECT_EQ(Reader().IsReadingAhead(), GetParam());
    };
    return Run();
  }
};

TEST_P(ReadAhead, AFailureOnTheReadingSideEndsTheItemWhereItHappened) {
  SetTable(Rows(20000));
  // Reading row 15000 fails, so the first 14999 rows are written and the failure becomes the
  // item's exception in both modes.
  Reader().FailReadAt(15000, "reading failed");
  testsupport::TLogCapture log;
  EXPECT_EQ(RunWithReadAhead(), "reading failed");
  EXPECT_EQ(Writer().Rows.size(), 14999);
  EXPECT_EQ(Writer().Rows.last(), (QStringList{"14999", "v14999"}));
  // The loop was at its Next step, with 14998 iterations counted, when the failure arrived.
  EXPECT_EQ(converter.Step(), "Next");
  EXPECT_EQ(converter.LoopCount(), 14998);
  EXPECT_EQ(Status().FConvertedRows, 14999);
  EXPECT_FALSE(Reader().IsReadingAhead());  // Finish closed the reader and ended the thread
}

TEST_P(ReadAhead, RejectedRowsReachTheFileAndStopEndsTheThread) {
  SetTable(Rows(20000));
  testsupport::WriterSetup() = [](TMemWriter& writer) {
    // Rows 7, 5007 and 10007 are refused; 15007 lies beyond the stop at 12000.
    writer.RejectRow = [](const QStringList& row) { return row.at(0).toInt() % 5000 == 7; };
  };
  converter.SetProcessEvents(
      [&] {
        // Stopping at 12000 rows must also end the reading thread, as checked at the end.
        if (Status().FConvertedRows >= 12000) converter.Stop();
      },
      0);
  EXPECT_EQ(RunWithReadAhead(), "");
  EXPECT_TRUE(converter.IsStopped());
  EXPECT_EQ(Writer().Rows.size(), 12000);
  EXPECT_EQ(Status().FErrorCount, 3);
  EXPECT_EQ(ReadBytes(BadFile()), QByteArray("\xEF\xBB\xBF\"7\",\"v7\"\r\n"
                                             "\"5007\",\"v5007\"\r\n\"10007\",\"v10007\"\r\n"));
  EXPECT_FALSE(Reader().IsReadingAhead());
}

TEST_P(ReadAhead, AWindowOfRowsIsReadFromItsFirstRow) {
  SetTable(Rows(20000));
  session->RowsSelect().SetLoadRowsType("Part");
  session->RowsSelect().SetLoadRows(3);
  // In both modes the window must start at row 17001, well into the table.
  session->RowsSelect().SetSkipRows(17000);
  EXPECT_EQ(RunWithReadAhead(), "");
  EXPECT_EQ(Writer().Rows,
            (QList<QStringList>{{"17001", "v17001"}, {"17002", "v17002"}, {"17003", "v17003"}}));
}

// Runs each test with reading ahead on (true) and off (false).
INSTANTIATE_TEST_SUITE_P(OnTheLoopsThreadAndBeside, ReadAhead, ::testing::Bool());
