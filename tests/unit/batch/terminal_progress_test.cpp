// The progress line of a command-line run: its text while an item runs and
// when it ends, the in-place rewriting, the cut to the terminal's width, and
// the wipe before an error line.
#include <gtest/gtest.h>

#include <QLocale>

#include "batch/terminal_progress.h"
#include "engine/convert/convert_status.h"

namespace {

// A status at a fixed moment of a fixed clock.
struct TFixedStatus {
  TFixedStatus(int total, int done, qint64 now) {
    Status.SetClock([this] { return Now; });
    Now = now;
    Status.FSourceText = QStringLiteral("From Table: orders");
    Status.FTotalRows = total;
    Status.FConvertedRows = done;
    Status.FStartTick = 0;
  }
  qint64 Now = 0;
  TConvertStatus Status;
};

}  // namespace

TEST(TerminalProgress, LineTexts) {
  QLocale::setDefault(QLocale::c());
  struct Case {
    qint64 Rows, Total, Elapsed;
    bool Finished;
    const char* Text;
  };
  const Case cases[] = {
      // Known total: percent, rate and the time the rest takes at this rate.
      {250, 1000, 2000, false,
       "From Table: orders  250 of 1000 rows  25%  125 rows/s  00:00:06 left"},
      {0, 1000, 0, false, "From Table: orders  0 of 1000 rows  0%"},
      // Unknown total (-1): no percent, no time left.
      {250, -1, 2000, false, "From Table: orders  250 rows  125 rows/s"},
      {1, -1, 0, false, "From Table: orders  1 row"},
      // An empty table is 100% of nothing; nothing to divide.
      {0, 0, 10, false, "From Table: orders  0 of 0 rows"},
      // The end: rows and time taken.
      {1000, 1000, 4000, true, "From Table: orders  1000 rows  250 rows/s  done in 00:00:04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TTerminalProgress::LineText(QStringLiteral("From Table: orders"), c.Rows, c.Total,
                                          c.Elapsed, c.Finished),
              QString::fromLatin1(c.Text));
  }
  // A long item text (a query) is cut so the counts stay in view.
  const QString query = QStringLiteral("From Query: select ") + QString(200, QLatin1Char('x'));
  const QString line = TTerminalProgress::LineText(query, 5, -1, 0, false);
  EXPECT_TRUE(line.endsWith(QStringLiteral("...  5 rows"))) << line.toStdString();
  EXPECT_LT(line.size(), 70);
}

TEST(TerminalProgress, RewritesInPlaceAndEndsEachItemWithALineBreak) {
  QLocale::setDefault(QLocale::c());
  QByteArray written;
  {
    TTerminalProgress progress([&written](const QByteArray& bytes) { written += bytes; });
    TFixedStatus start(1000, 0, 0);
    progress.StartItem(start.Status);
    TFixedStatus middle(1000, 500, 1000);
    progress.Update(middle.Status);
    TFixedStatus end(1000, 1000, 2000);
    end.Status.FEndTick = 2000;
    progress.EndItem(end.Status);
  }
  EXPECT_EQ(written,
            "\r\x1b[KFrom Table: orders  0 of 1000 rows  0%"
            "\r\x1b[KFrom Table: orders  500 of 1000 rows  50%  500 rows/s  00:00:01 left"
            "\r\x1b[KFrom Table: orders  1000 rows  500 rows/s  done in 00:00:02\n");
}

TEST(TerminalProgress, CutToTheWidthWipedForErrorsAndEndedWhenLeft) {
  QLocale::setDefault(QLocale::c());
  QByteArray written;
  auto progress = std::make_unique<TTerminalProgress>(
      [&written](const QByteArray& bytes) { written += bytes; });
  progress->SetWidth(20);
  TFixedStatus status(1000, 0, 0);
  progress->StartItem(status.Status);
  // One column short of the width: the cursor never wraps to a new line.
  EXPECT_EQ(written, "\r\x1b[KFrom Table: orders ");
  written.clear();

  TTerminalProgress::ClearActiveLine();
  EXPECT_EQ(written, "\r\x1b[K");
  written.clear();
  TTerminalProgress::ClearActiveLine();  // nothing shown: nothing to wipe
  EXPECT_EQ(written, "");

  // An item that failed before its end keeps its last state on its own line.
  progress->Update(status.Status);
  written.clear();
  progress->StartItem(status.Status);
  EXPECT_TRUE(written.startsWith("\n\r\x1b[K")) << written.toStdString();
  written.clear();
  progress.reset();  // a line still shown when the run ends is ended
  EXPECT_EQ(written, "\n");
  TTerminalProgress::ClearActiveLine();  // the ended progress is no longer known
}
