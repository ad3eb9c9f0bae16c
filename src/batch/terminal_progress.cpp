/*
 * Draws one progress line per item of a run on standard error, or through a writer given to the
 * constructor, and wraps a run's outputer so that the start and end of each item also reach that
 * line. TProgressLineOutputer passes each event on to the outputer it wraps, and also calls
 * StartItem from OnStart and EndItem from OnEnd. Update is called by other code. The file-level
 * gActive pointer holds the progress whose line is drawn but not yet ended, so ClearActiveLine can
 * wipe that line before other text goes to standard error. Each draw begins with a carriage return
 * and an erase, so it overwrites the line before it.
 */
#include "batch/terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <QLocale>
#include <cstdio>

#include "engine/convert/convert_status.h"
#include "engine/convert/elapsed_time.h"

namespace {

// The progress whose line is on the terminal now (one run shows one at a time).
TTerminalProgress* gActive = nullptr;

// Moves to the start of the line and erases it.
const QByteArray kWipe = QByteArrayLiteral("\r\x1b[K");
// Longest item text kept, so that the counts stay in view.
constexpr int kItemWidth = 48;

// Flushes after each write so the bytes reach the terminal before the call returns.
void WriteStdErr(const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

// Asks the terminal behind standard error for its column count. It returns 0 when standard error
// is not a terminal or reports no columns, and Draw then cuts nothing.
int StdErrColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 0;
}

// Uses the default locale's digit grouping, for example 1234567 as "1,234,567" in an English
// locale.
QString Count(qint64 value) {
  return QLocale().toString(value);
}

}  // namespace

// Only the default writer reads the terminal width. With a writer passed in, the width stays 0, so
// nothing is cut until SetWidth is called.
TTerminalProgress::TTerminalProgress(TWrite write) : FWrite(std::move(write)) {
  if (!FWrite) {
    FWrite = WriteStdErr;
    FWidth = StdErrColumns();
  }
}

// Ends a line that is still open so later output starts on a fresh line. It then drops the global
// pointer so ClearActiveLine cannot reach this object after it is destroyed.
TTerminalProgress::~TTerminalProgress() {
  if (FShown) FWrite(QByteArrayLiteral("\n"));
  if (gActive == this) gActive = nullptr;
}

bool TTerminalProgress::ShouldShow(bool quiet) {
  return !quiet && isatty(STDERR_FILENO) == 1;
}

void TTerminalProgress::ClearActiveLine() {
  if (gActive) gActive->Wipe();
}

// Does nothing unless a line is shown. gActive may still point here afterwards, but a second Wipe
// returns at once because FShown is false.
void TTerminalProgress::Wipe() {
  if (!FShown) return;
  FWrite(kWipe);
  FShown = false;
}

// Worked example: rows 1234567 of total 3000000 after 1520 ms gives 41% (1234567*100/3000000) and
// 812215 rows/s (1234567000/1520, rounded down), followed by the estimated time left.
QString TTerminalProgress::LineText(const QString& item, qint64 rows, qint64 total,
                                    qint64 elapsedMs, bool finished) {
  QString text = item.simplified();
  // A 60-character text keeps its first 45 characters plus "...", which is 48 in all.
  if (text.size() > kItemWidth) text = text.left(kItemWidth - 3) + QStringLiteral("...");
  // A negative total or a finished item shows only the row count, never "of total", the percent or
  // the time left.
  const bool known = total >= 0 && !finished;
  text += QStringLiteral("  ") + Count(rows);
  if (known) text += QStringLiteral(" of ") + Count(total);
  text += rows == 1 ? QStringLiteral(" row") : QStringLiteral(" rows");
  // A zero total skips the percent to avoid dividing by zero. qMin caps the percent at 100 when
  // the rows exceed the stated total.
  if (known && total > 0)
    text += QStringLiteral("  %1%").arg(qMin<qint64>(rows * 100 / total, 100));
  // A positive elapsed time is needed to divide by, so the first line drawn by StartItem, with
  // elapsed 0, shows no rate.
  if (elapsedMs > 0 && rows > 0)
    text += QStringLiteral("  ") + Count(rows * 1000 / elapsedMs) + QStringLiteral(" rows/s");
  if (finished)
    text += QStringLiteral("  done in ") + FormatElapsed(elapsedMs);
  else if (known && rows > 0)
    text += QStringLiteral("  ") + FormatElapsed(EstimateRemaining(rows, total, elapsedMs)) +
            QStringLiteral(" left");
  return text;
}

void TTerminalProgress::Draw(const QString& text, bool endLine) {
  QString line = text;
  // Cuts the line to FWidth-1 characters so it never fills the last column. The count is in
  // QString characters. A width of 0 or 1 cuts nothing.
  if (FWidth > 1 && line.size() >= FWidth) line = line.left(FWidth - 1);
  QByteArray bytes = kWipe + line.toLocal8Bit();
  if (endLine) bytes += '\n';
  FWrite(bytes);
  // FShown is true only for a line left open. Ending a line clears gActive only when it pointed
  // here, so another progress that is still shown keeps its pointer.
  FShown = !endLine;
  gActive = FShown ? this : (gActive == this ? nullptr : gActive);
}

void TTerminalProgress::StartItem(const TConvertStatus& status) {
  // An item that failed ended without its final line: its last state stays.
  if (FShown) {
    FWrite(QByteArrayLiteral("\n"));
    FShown = false;
  }
  // The item text is stored here because Update and EndItem label the line with FItem, not with
  // their own status.
  FItem = status.FSourceText;
  // Starts with zero rows and zero elapsed time, so this line shows the total but no percent, rate
  // or time left.
  Draw(LineText(FItem, 0, status.FTotalRows, 0, false), false);
}

void TTerminalProgress::Update(const TConvertStatus& status) {
  Draw(LineText(FItem, status.FConvertedRows, status.FTotalRows, status.Elapsed(), false), false);
}

void TTerminalProgress::EndItem(const TConvertStatus& status) {
  // Measures from the status's end and start ticks rather than Elapsed(). The true last argument
  // to Draw ends the line with a break, so the final state stays on screen.
  const qint64 elapsed = status.FEndTick - status.FStartTick;
  Draw(LineText(FItem, status.FConvertedRows, status.FTotalRows, elapsed, true), true);
}

// FInnerConvert is null when the wrapped outputer is not a TConvertOutputer. The On* events are
// then not passed on; only the progress line and the data-notes warning see them.
TProgressLineOutputer::TProgressLineOutputer(std::unique_ptr<TOutputer> inner,
                                             TTerminalProgress* progress)
    : FInner(std::move(inner)),
      FInnerConvert(dynamic_cast<TConvertOutputer*>(FInner.get())),
      FProgress(progress) {
  SetLogFile(FInner->LogFile());
}

TProgressLineOutputer::~TProgressLineOutputer() = default;

void TProgressLineOutputer::Attach() {
  // Passes this outputer's FStatus to the wrapped convert outputer before the base Attach runs.
  if (FInnerConvert) FInnerConvert->SetStatus(FStatus);
  TConvertOutputer::Attach();
}

void TProgressLineOutputer::Clear() {
  FInner->Clear();
}

void TProgressLineOutputer::Output(const QString& text) {
  FInner->Output(text);
}

void TProgressLineOutputer::OnError(TConvertStatus& status) {
  if (FInnerConvert) FInnerConvert->OnError(status);
}

void TProgressLineOutputer::OnMessage(TConvertStatus& status) {
  if (FInnerConvert) FInnerConvert->OnMessage(status);
}

void TProgressLineOutputer::OnStart(TConvertStatus& status) {
  // The wrapped outputer sees the start before the progress line is drawn.
  if (FInnerConvert) FInnerConvert->OnStart(status);
  if (FProgress) FProgress->StartItem(status);
}

void TProgressLineOutputer::OnEnd(TConvertStatus& status) {
  // The final line first: the log outputer may fail on an unwritable log file.
  if (FProgress) FProgress->EndItem(status);
  // Wipes any open progress line so the warning starts at the beginning of a line. The warning is
  // written straight to standard error, not through the wrapped outputer.
  if (!status.FDataNotes.isEmpty()) {
    TTerminalProgress::ClearActiveLine();
    std::fprintf(stderr, "warning: %s\n", status.FDataNotes.toLocal8Bit().constData());
    std::fflush(stderr);
  }
  // The wrapped outputer gets the end event last, after the final line and any warning.
  if (FInnerConvert) FInnerConvert->OnEnd(status);
}

void TProgressLineOutputer::OnProgress(TConvertStatus& status) {
  if (FInnerConvert) FInnerConvert->OnProgress(status);
}
