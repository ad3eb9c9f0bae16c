// Whole sessions through the executor: the item loop, failures, Stop, the
// totals block, append runs, and the log, progress and batch outputers.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "base/app_folders.h"
#include "base/exception.h"
#include "engine/convert/convert_status.h"
#include "engine/factory/quendry_session_object_factory.h"
#include "engine/models/1_item_dest_set_options.h"
#include "engine/models/1_item_source_set_options.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/n_item_dest_set_options.h"
#include "engine/models/n_item_source_set_options.h"
#include "engine/models/n_to_n_item_map_options.h"
#include "engine/run/batch_outputer.h"
#include "engine/run/convert_session_executor.h"
#include "engine/run/log_convert_outputer.h"
#include "engine/run/progress_convert_outputer.h"
#include "engine/session/convert_session.h"
#include "engine_fakes.h"
#include "log_capture.h"
#include "qt_test_support.h"

using testsupport::TMemDestOptions;
using testsupport::TMemSetChoiceOptions;
using testsupport::TMemSetContainOptions;
using testsupport::TMemSourceOptions;
using testsupport::TMemWriter;

namespace {

// Builds count rows of an id and a prefixed id, both text and counted from 1: Rows("r", 3) gives
// {"1","r1"}, {"2","r2"}, {"3","r3"}.
QList<QStringList> Rows(const QString& prefix, int count) {
  QList<QStringList> rows;
  for (int i = 1; i <= count; ++i) rows.append({QString::number(i), prefix + QString::number(i)});
  return rows;
}

// Records each batch call as one string in call order, so a test can compare the whole sequence at
// once.
class TRecordingBatchOutputer : public TBatchOutputer {
 public:
  void SetSource(const QString& name) override { Calls << "source " + name; }
  void SetResult(const QString& word) override { Calls << "result " + word; }
  void SetRecords(int rows) override { Calls << QStringLiteral("records %1").arg(rows); }
  void SetDest(const QString& name) override { Calls << "dest " + name; }
  void Start() override { Calls << "start"; }
  void SetItemCount(int count) override { Calls << QStringLiteral("count %1").arg(count); }
  void Finish(int total) override { Calls << QStringLiteral("finish %1").arg(total); }
  void ShowMessage(const QString& text) override { Calls << "message " + text; }
  QStringList Calls;
};

class ExecutorTest : public ::testing::Test {
 protected:
  // Five tables, t1 to t5, with three rows each. Rejected rows go under the temp folder, and the
  // log file lives there as well.
  void SetUp() override {
    testsupport::RegisterEngineFakes();
    testsupport::MemBadFileFolder() = temp.path();
    for (int i = 1; i <= 5; ++i)
      testsupport::MemTables()[QStringLiteral("t%1").arg(i)] = {{"id", "name"}, Rows("r", 3)};
    logFile = temp.file("run.log");
  }
  void TearDown() override { testsupport::ResetEngineFakes(); }

  // Fills only the parts the session's shape has, as pointer dynamic_casts yield null for the
  // others. A single-source session takes the first item, or an empty name when the list is empty.
  std::unique_ptr<TConvertSession> NewSession(const QString& convertType,
                                              const QStringList& items) {
    auto session = factory.NewSession(*TConvertTypeOptions::CreateForConvertType(convertType));
    if (auto* single = dynamic_cast<T1ItemSourceSetOptions*>(&session->SourceSet()))
      single->SourceOptions().SetItemName(items.value(0));
    if (auto* set = dynamic_cast<TNItemSourceSetOptions*>(&session->SourceSet()))
      dynamic_cast<TMemSetChoiceOptions&>(set->Choice()).SetItems(items);
    if (auto* single = dynamic_cast<T1ItemDestSetOptions*>(&session->DestSet()))
      dynamic_cast<TMemDestOptions&>(single->DestOptions()).SetTarget("/out/book.xlsx");
    if (auto* set = dynamic_cast<TNItemDestSetOptions*>(&session->DestSet()))
      dynamic_cast<TMemSetContainOptions&>(set->Container()).SetFolder("/out");
    if (auto* map = dynamic_cast<TNToNItemMapOptions*>(&session->ItemMap()))
      map->SourceColumns().SetItemNames(items);
    return session;
  }

  // Runs the session with a log outputer on logFile; a fixed clock keeps the
  // elapsed times at zero.
  bool Run(TConvertSession& session, TBatchOutputer* batch = nullptr) {
    // The outputer is kept in a member so it outlives Execute. Every setter is applied again on
    // each call because one executor serves several runs within a test. A null batch pointer means
    // no batch outputer is used. Turning off the recent-session dump leaves the app data folder
    // alone.
    outputer = factory.NewLogOutputer(session.GetFileName(), logFile);
    executor.SetSession(&session);
    executor.SetOutputer(outputer.get());
    executor.SetBatchOutputer(batch);
    executor.SetDumpRecentSession(false);
    executor.Converter().Status().SetClock([] { return qint64(5000); });
    return executor.Execute();
  }
  QStringList LogLines() { return testsupport::ReadLogFileLines(logFile); }

  testsupport::TempFolder temp;
  TQuendrySessionObjectFactory factory;
  TConvertSessionExecutor executor;
  std::unique_ptr<TOutputer> outputer;
  QString logFile;
};

// With one item the log has the record total but no "Total N tables" block. The destination line
// carries the sheet name after the target.
TEST_F(ExecutorTest, SingleItemPrintsNoTotalsBlock) {
  auto session = NewSession("TableToExcel", {"t1"});
  EXPECT_TRUE(Run(*session));
  EXPECT_EQ(LogLines(), (QStringList{"Start Convert", "From Mem: t1", "To Mem: /out/book.xlsx/Data",
                                     "3 records    Elapsed: 00:00:00", "Total Convert Records: 3",
                                     "End Convert"}));
}

// The writer setup runs for every writer made, and only the first finds the list empty, so only
// the first item's sink has notes. The progress outputer's summary starts "3 records," and the log
// outputer's starts "3 records    Elapsed". In both, the notes line comes right after its own
// item's summary and appears once.
TEST_F(ExecutorTest, AnItemsDataNotesFollowItsSummary) {
  auto session = NewSession("TableSetToExcelSet", {"t1", "t2"});
  // The first item's sink changed values on the way, the second's did not.
  testsupport::WriterSetup() = [](TMemWriter& writer) {
    if (testsupport::CreatedWriters().isEmpty())
      writer.Notes = "Data notes: 2 numbers kept as text";
  };
  TProgressConvertOutputer progress;
  QStringList box;
  progress.SetLineHook([&](const QString& line) { box << line; });
  progress.SetLogFile(logFile);
  executor.SetSession(session.get());
  executor.SetOutputer(&progress);
  executor.SetDumpRecentSession(false);
  executor.Converter().Status().SetClock([] { return qint64(0); });
  EXPECT_TRUE(executor.Execute());
  const qsizetype notes = box.indexOf("Data notes: 2 numbers kept as text");
  ASSERT_GT(notes, 0);
  EXPECT_TRUE(box.at(notes - 1).startsWith("3 records,")) << box.join('\n').toStdString();
  EXPECT_EQ(box.filter("Data notes").size(), 1);

  // The log outputer of command-line runs writes the same line.
  QFile::remove(logFile);
  // Clearing the writer list lets the first writer of the second run take the notes again.
  testsupport::CreatedWriters().clear();
  EXPECT_TRUE(Run(*session));
  const QStringList lines = LogLines();
  const qsizetype logged = lines.indexOf("Data notes: 2 numbers kept as text");
  ASSERT_GT(logged, 0);
  EXPECT_EQ(lines.at(logged - 1), "3 records    Elapsed: 00:00:00");
  EXPECT_EQ(lines.filter("Data notes").size(), 1);
}

// A throwing ConfigOne ends only that item. The run goes on with t3, and Execute still returns
// true. The totals count the failed item as converted but not succeeded, and list it by index
// since it never got a source line. In the batch calls the failed item has no records call.
TEST_F(ExecutorTest, FailingItemIsReportedAndTheOthersRun) {
  auto session = NewSession("TableSetToExcelSet", {"t1", "missing", "t3"});
  testsupport::TLogCapture log;
  TRecordingBatchOutputer batch;
  EXPECT_TRUE(Run(*session, &batch));
  EXPECT_EQ(
      LogLines(),
      (QStringList{"Start Convert", "From Mem: t1", "To Mem: /out/T1/t1",
                   "3 records    Elapsed: 00:00:00", "Convert Failed",
                   "ConvertSessionExecutor.Convert ConvertSession.ConfigOne(1) Exception",
                   "no table missing", "From Mem: t3", "To Mem: /out/T3/t3",
                   "3 records    Elapsed: 00:00:00", "Total Convert Records: 6", "End Convert",
                   "Total 3 tables", "Converted 3 tables", "Succeeded 2 tables",
                   "Failed (partly) 1 tables", "Failed (partly) tables:", "Item on index: 1"}));
  EXPECT_TRUE(log.Errors().contains("In ConvertSession.ConfigOne(1), no table missing"));
  EXPECT_EQ(batch.Calls,
            (QStringList{"start", "count 3", "source t1", "result Success", "records 3",
                         "dest /out/T1", "source missing", "result Failed", "dest /out/T1",
                         "source t3", "result Success", "records 3", "dest /out/T3", "finish 6"}));
}

// With one error allowed, t1 writes row 1, rejects row 2 and passes the limit on row 3. t2 stops
// the same way after one row, so its rows 4 to 6 are never written. Both items end partly and are
// listed by source.
TEST_F(ExecutorTest, ErrorLimitMakesTheItemPartlyAndItsRowsCount) {
  testsupport::MemTables()["t2"].Rows = Rows("r", 6);
  auto session = NewSession("TableSetToExcelSet", {"t1", "t2"});
  session->Misc().SetErrorsToAllow(1);
  testsupport::WriterSetup() = [](TMemWriter& writer) {
    writer.RejectRow = [](const QStringList& row) { return row.at(0) == "2" || row.at(0) == "3"; };
  };
  EXPECT_TRUE(Run(*session));
  const QStringList lines = LogLines();
  EXPECT_TRUE(lines.contains("Maxinum error count (1) exceeded. "));
  EXPECT_TRUE(lines.contains("1 records    Elapsed: 00:00:00.  2 rows can not convert."));
  EXPECT_TRUE(lines.contains("Total Convert Records: 2"));  // t1: 1 of 3, t2: 1 before the limit
  const int block = int(lines.indexOf("Total 2 tables"));
  ASSERT_GE(block, 0);
  EXPECT_EQ(lines.mid(block), (QStringList{"Total 2 tables", "Converted 2 tables",
                                           "Succeeded 0 tables", "Failed (partly) 2 tables",
                                           "Failed (partly) tables:", "Mem: t1", "Mem: t2"}));
}

// Stop ends the run where it comes: in the rows of the second of five items,
// or before the first row of the first of two (the query still opening, the
// rows being counted, the output being started; such a Stop is not lost). The
// stopped item says once that its output is partial (no former copy to name),
// ends "Partly", and no further item runs.
TEST_F(ExecutorTest, StopEndsTheRunAtTheItemItCameIn) {
  enum TWhen { InTheRows, Opening, Counting, StartingOutput };
  struct TCase {
    TWhen When;
    int Items;
    int Reached;       // items begun, one writer each
    int StoppedAfter;  // rows of the stopped item
    int Total;         // rows of the run
    QStringList Block;
  };
  // After a stop in the second of five items, that item counts as converted and failed, and the
  // three not begun are left out of Converted.
  const QStringList secondOfFive = {"Total 5 tables",          "Converted 2 tables",
                                    "Succeeded 1 tables",      "Failed (partly) 1 tables",
                                    "Failed (partly) tables:", "Mem: t2"};
  const QStringList firstOfTwo = {"Total 2 tables",          "Converted 1 tables",
                                  "Succeeded 0 tables",      "Failed (partly) 1 tables",
                                  "Failed (partly) tables:", "Mem: t1"};
  // In the rows case the stop comes once t2 has two rows, so two writers exist and the run holds 3
  // + 2 = 5 rows. The other three cases stop t1 before any row, with one writer and no rows.
  const TCase cases[] = {
      {InTheRows, 5, 2, 2, 5, secondOfFive},
      {Opening, 2, 1, 0, 0, firstOfTwo},
      {Counting, 2, 1, 0, 0, firstOfTwo},
      {StartingOutput, 2, 1, 0, 0, firstOfTwo},
  };
  // The same stop serves the hooks on t1's opening and counting and on the writer's start. The
  // in-rows case checks the row count from the process-events callback instead.
  const std::function<void()> stop = [this] { executor.Stop(); };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.When);
    // The executor and the fakes persist across cases, so the writer list and the log file are
    // cleared each time.
    testsupport::CreatedWriters().clear();
    QFile::remove(logFile);
    QStringList items;
    for (int i = 1; i <= c.Items; ++i) items << QStringLiteral("t%1").arg(i);
    auto session = NewSession("TableSetToExcelSet", items);
    executor.SetProcessEvents(
        [&] {
          if (c.When == InTheRows && session->GetItemSourceName() == "t2" &&
              executor.Converter().Status().FConvertedRows == 2)
            executor.Stop();
        },
        0);
    testsupport::MemTables()["t1"].WhileOpening = c.When == Opening ? stop : nullptr;
    testsupport::MemTables()["t1"].WhileCounting = c.When == Counting ? stop : nullptr;
    testsupport::WriterSetup() = [&](TMemWriter& writer) {
      if (c.When == StartingOutput) writer.BeforeWorkHook = stop;
    };
    TRecordingBatchOutputer batch;
    EXPECT_TRUE(Run(*session, &batch));
    const QStringList lines = LogLines();
    EXPECT_EQ(lines.count("Stopped"), 1) << lines.join("\n").toStdString();
    const QStringList partial = lines.filter(QRegularExpression(
        QStringLiteral("^Stopped after %1 rows: .+ holds only these rows$").arg(c.StoppedAfter)));
    EXPECT_EQ(partial.size(), 1) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Convert Records: %1").arg(c.Total)));
    const int block = int(lines.indexOf(c.Block.first()));
    ASSERT_GE(block, 0);
    EXPECT_EQ(lines.mid(block), c.Block);
    // A stopped run still returns true, and the batch outputer sees exactly one Partly result.
    EXPECT_EQ(batch.Calls.count("result Partly"), 1);
    ASSERT_EQ(testsupport::CreatedWriters().size(), c.Reached);
    EXPECT_EQ(testsupport::CreatedWriters().last()->Rows.size(), c.StoppedAfter);
  }

  // The stop is cleared when a run begins, so the next run converts everything.
  testsupport::MemTables()["t1"].WhileOpening = nullptr;
  testsupport::MemTables()["t1"].WhileCounting = nullptr;
  testsupport::WriterSetup() = nullptr;
  executor.SetProcessEvents(nullptr);
  auto session = NewSession("TableSetToExcelSet", {"t1", "t2", "t3", "t4", "t5"});
  EXPECT_TRUE(Run(*session));
  EXPECT_TRUE(LogLines().contains("Converted 5 tables"));
}

// One writer serves all three items: Init and Sample per item, BeforeWork once after the first
// Init, and AfterWork once at the end. Rows arrive in item order, 3 + 2 + 3 = 8. The second sample
// is t2's two rows, and the destination is prepared only once.
TEST_F(ExecutorTest, NToOneWritesAllItemsThroughOneWriter) {
  auto session = NewSession("TableSetToExcel", {"t1", "t2", "t3"});
  testsupport::MemTables()["t2"].Rows = Rows("s", 2);
  testsupport::WriterSetup() = [](TMemWriter& writer) { writer.NeedSample = true; };
  testsupport::TLogCapture log;
  EXPECT_TRUE(Run(*session));
  ASSERT_EQ(testsupport::CreatedWriters().size(), 1);
  TMemWriter& writer = *testsupport::CreatedWriters().first();
  EXPECT_EQ(writer.Calls, (QStringList{"Init", "Sample", "BeforeWork", "Init", "Sample", "Init",
                                       "Sample", "AfterWork"}));
  EXPECT_EQ(writer.Rows, Rows("r", 3) + Rows("s", 2) + Rows("r", 3));
  EXPECT_EQ(writer.Samples.at(1), Rows("s", 2));
  EXPECT_EQ(log.Debug().count("DestOptions.PrepareConvert"), 1);
  EXPECT_TRUE(LogLines().contains("Total Convert Records: 8"));
}

// A failing last item still lets the single output finish once, holding the six rows of t1 and t2.
TEST_F(ExecutorTest, NToOneOutputIsFinishedWhenTheLastItemFails) {
  auto session = NewSession("TableSetToExcel", {"t1", "t2", "missing"});
  EXPECT_TRUE(Run(*session));
  ASSERT_EQ(testsupport::CreatedWriters().size(), 1);
  TMemWriter& writer = *testsupport::CreatedWriters().first();
  EXPECT_EQ(writer.Calls.count("AfterWork"), 1);
  EXPECT_EQ(writer.Rows.size(), 6);

  // Stopped in the middle, the rows written so far still reach the output.
  testsupport::CreatedWriters().clear();
  auto stopped = NewSession("TableSetToExcel", {"t1", "t2", "t3"});
  // The stop lands while t2 is read, so t1's three rows plus one of t2 reach the output and
  // AfterWork still runs. No Sample calls appear, as no sample is asked for here.
  executor.SetProcessEvents(
      [&] {
        if (stopped->GetItemSourceName() == "t2") executor.Stop();
      },
      0);
  EXPECT_TRUE(Run(*stopped));
  TMemWriter& partial = *testsupport::CreatedWriters().first();
  EXPECT_EQ(partial.Calls, (QStringList{"Init", "BeforeWork", "Init", "AfterWork"}));
  EXPECT_EQ(partial.Rows.size(), 4);
}

// A failing first item does not keep the output from starting. The first Init and BeforeWork come
// with t2, and only the two items that opened call Init.
TEST_F(ExecutorTest, NToOneWithAFailingFirstItemStillStartsTheOutput) {
  auto session = NewSession("TableSetToExcel", {"missing", "t2", "t3"});
  EXPECT_TRUE(Run(*session));
  ASSERT_EQ(testsupport::CreatedWriters().size(), 1);
  EXPECT_EQ(testsupport::CreatedWriters().first()->Calls,
            (QStringList{"Init", "BeforeWork", "Init", "AfterWork"}));
  EXPECT_EQ(testsupport::CreatedWriters().first()->Rows.size(), 6);
}

// Error 32 thrown from BeforeWork fails the only item, and the log adds the hint to close the
// file. The log counts the record from 1 while the debug line gives DataIndex 0. The batch shows a
// failed item with no records call and a total of 0.
TEST_F(ExecutorTest, FileInUseAddsTheCloseHint) {
  auto session = NewSession("TableToExcel", {"t1"});
  testsupport::WriterSetup() = [](TMemWriter& writer) {
    writer.BeforeWorkHook = [] { throw EInOutError(32); };
  };
  testsupport::TLogCapture log;
  TRecordingBatchOutputer batch;
  EXPECT_TRUE(Run(*session, &batch));
  EXPECT_EQ(
      LogLines(),
      (QStringList{"Start Convert", "On record index 1, I/O error 32", "Convert Failed",
                   "ConvertSessionExecutor.Convert GridDataConverter.Execute Exception",
                   "I/O error 32", "Please close data file if it is opened in other application.",
                   "Total Convert Records: 0", "End Convert"}));
  EXPECT_TRUE(log.Debug().contains("MaybeExceptReason: I/O error 32 , DataIndex: 0. "));
  EXPECT_TRUE(log.Errors().contains("In GridDataConverter.Execute, I/O error 32"));
  EXPECT_EQ(batch.Calls, (QStringList{"start", "count 1", "source t1", "result Failed",
                                      "dest /out/book.xlsx", "finish 0"}));
}

// The log file cannot be created under /proc. Execute returns false and logs the I/O error under
// its own name instead of failing an item.
TEST_F(ExecutorTest, UnwritableLogFileMakesTheRunFail) {
  auto session = NewSession("TableToExcel", {"t1"});
  logFile = "/proc/no-such-folder/run.log";
  testsupport::TLogCapture log;
  EXPECT_FALSE(Run(*session));
  ASSERT_FALSE(log.Errors().isEmpty());
  EXPECT_TRUE(log.Errors().last().startsWith("In TConvertSessionExecutor.Execute, I/O error "));
}

// With the dump on, the session is written to recent.uld in the app data folder. The text begins
// with an empty CRLF line before the section, the same text goes to the debug log, and no backup
// is kept. No outputer is set for this run.
TEST_F(ExecutorTest, InteractiveRunsDumpTheSessionFirst) {
  auto session = NewSession("TableToExcel", {"t1"});
  session->Misc().SetErrorsToAllow(9);
  testsupport::TLogCapture log;
  executor.SetSession(session.get());
  executor.SetDumpRecentSession(true);
  EXPECT_TRUE(executor.Execute());
  const QString dump = GetAppDataFolder(kAppFolderName) + "recent.uld";
  QFile file(dump);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.startsWith("\r\n[Unload]\r\nConvertType=TableToExcel\r\n"));
  EXPECT_TRUE(text.contains("ErrorsToAllow=9\r\n"));
  EXPECT_TRUE(log.Debug().contains(text));
  EXPECT_FALSE(QFile::exists(dump + ".bak"));
}

// Instead of recording each Progress call, counts only those landing on a multiple of the update
// step, so Calls stays short while Updates can be checked against the step.
class TRecordingMonitor : public TProgressMonitor {
 public:
  void SetMax(int total) override { Calls << QStringLiteral("max %1").arg(total); }
  void Progress(int position) override {
    if (position % UpdateStep() == 0) ++Updates;
  }
  void Finish(int position) override { Calls << QStringLiteral("finish %1").arg(position); }
  void Reset() override { Calls << "reset"; }
  void ShowError(const QString& text) override { Calls << "error " + text; }
  void ShowText(const QString& text) override { Calls << "text " + text; }
  QStringList Calls;
  int Updates = 0;
};

// 250 rows with rows 100 and 200 rejected. Two errors are allowed, so both rejections stay within
// the limit and 248 rows are written, with a step of 3. SetMax comes twice before Finish with the
// written count, and the errors add an error text. The text box and the log file get the same
// lines, and Clear resets the monitor.
TEST_F(ExecutorTest, ProgressOutputerDrivesTheMonitorAndTheTextBox) {
  testsupport::MemTables()["big"] = {{"id", "name"}, Rows("b", 250)};
  auto session = NewSession("TableToExcel", {"big"});
  session->Misc().SetErrorsToAllow(2);
  testsupport::WriterSetup() = [](TMemWriter& writer) {
    writer.RejectRow = [](const QStringList& row) { return row.at(0).toInt() % 100 == 0; };
  };
  TRecordingMonitor monitor;
  TProgressConvertOutputer progress;
  QStringList box;
  progress.SetMonitor(&monitor);
  progress.SetLineHook([&](const QString& line) { box << line; });
  progress.SetLogFile(logFile);
  executor.SetSession(session.get());
  executor.SetOutputer(&progress);
  executor.SetDumpRecentSession(false);
  executor.Converter().Status().SetClock([] { return qint64(0); });
  EXPECT_TRUE(executor.Execute());

  EXPECT_EQ(monitor.UpdateStep(), 3);
  // Position 0 at the start, then every converted-row count divisible by 3; the
  // count stands still (99, 198) on the rows rejected at 100 and 200.
  EXPECT_EQ(monitor.Updates, 1 + 33 + 1 + 33 + 1 + 16);
  const QString summary =
      "248 records,    Elapsed: 00:00:00.    From Mem: big,    To Mem: /out/book.xlsx/Data.    "
      "2 rows can not convert.";
  EXPECT_EQ(monitor.Calls, (QStringList{"max 250", "max 250", "finish 248", "text " + summary,
                                        "error Error, please see log.    "}));
  EXPECT_EQ(box.last(), "End Convert");
  EXPECT_TRUE(box.contains(summary));
  EXPECT_EQ(LogLines(), box);
  progress.Clear();
  EXPECT_EQ(monitor.Calls.last(), "reset");
}

// The table fits the total divided by 100 and rounded up, kept between 1 and 100. For example, 250
// gives 3, 10000 and above give 100, and an unknown total of -1 gives 1.
TEST(ProgressConvertOutputer, UpdateStepFollowsTheTotal) {
  const struct {
    int total, step;
  } cases[] = {{-1, 1},  {50, 1},      {99, 1},      {100, 1},
               {250, 3}, {10000, 100}, {10001, 100}, {50000, 100}};
  for (const auto& c : cases)
    EXPECT_EQ(TProgressConvertOutputer::UpdateStepFor(c.total), c.step) << c.total;
}

// A clock reading of 61500 ms shows as 00:01:02 in the summary. The error line joins the fixed
// text with the status message, and the last error text "x" appears in neither line.
TEST(ProgressConvertOutputer, ErrorLimitMessageJoinsTheErrorText) {
  TRecordingMonitor monitor;
  TProgressConvertOutputer progress;
  progress.SetMonitor(&monitor);
  TConvertStatus status;
  status.SetClock([] { return qint64(61500); });
  status.FConvertedRows = 7;
  status.FErrorCount = 4;
  status.FLastError = "x";
  status.FMessage = "Maxinum error count (3) exceeded. ";
  progress.OnEnd(status);
  EXPECT_EQ(monitor.Calls.at(2),
            "text 7 records,    Elapsed: 00:01:02.    4 rows can not convert.");
  EXPECT_EQ(monitor.Calls.at(3),
            "error Error, please see log.    Maxinum error count (3) exceeded. ");
}

}  // namespace
