/*
 * Drives the on-screen progress of conversions. TGUIProgressMonitor owns no widgets: Bind hands it
 * a bar and three labels, any of which may be null. It updates them from positions, and when the
 * total is unknown it grows the bar's maximum as positions arrive. TProgressBatchOutputer wraps a
 * monitor to count the batch items finished, and TGridBatchOutputer writes each item's result, row
 * count and destination into the grid row that matches the source name. TTeeBatchOutputer forwards
 * every call to each outputer it holds. Per item, SetSource comes first: it clears the progress
 * outputer's destination and picks the grid row that the later calls write to.
 */
#include "ui/pages/progress_display.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <algorithm>

#include "engine/convert/elapsed_time.h"

// --- TGUIProgressMonitor ------------------------------------------------------------

void TGUIProgressMonitor::Bind(QProgressBar* bar, QLabel* info, QLabel* percent, QLabel* error) {
  // Any of these pointers may be null; every later method checks before it touches a widget.
  FBar = bar;
  FInfo = info;
  FPercent = percent;
  FError = error;
  if (FError) {
    QPalette palette = FError->palette();
    // The error label's text is drawn in blue through its palette.
    palette.setColor(QPalette::WindowText, Qt::blue);
    FError->setPalette(palette);
  }
  if (FBar) {
    FBar->setMinimum(0);
    FBar->setTextVisible(false);
  }
}

void TGUIProgressMonitor::SetMax(int total) {
  // A total of -1 means unknown. SetMax(-1) sets the maximum to 0, which QProgressBar shows as a
  // busy bar until MoveBar raises it; any other negative total is clamped to 0.
  FTotalUnknown = total == -1;
  FTotal = total;
  if (FBar) {
    FBar->setMaximum(FTotalUnknown ? 0 : std::max(total, 0));
    // repaint() paints at once instead of scheduling a later paint.
    FBar->repaint();
  }
}

void TGUIProgressMonitor::MoveBar(int position, bool finishing) {
  if (!FBar) return;
  if (FTotalUnknown) {
    // With an unknown total, the maximum stays one step ahead of the position so the bar never
    // looks full: at position 40 with maximum 10, it becomes 41. When finishing, it is set to the
    // position exactly, so the bar ends full.
    const int maximum = finishing ? position : std::max(FBar->maximum(), position + 1);
    FBar->setMaximum(std::max(maximum, 0));
  }
  // Clamping keeps out-of-range positions from reaching setValue.
  FBar->setValue(std::clamp(position, 0, FBar->maximum()));
  FBar->repaint();
}

void TGUIProgressMonitor::SetLabel(QLabel* label, const QString& text, bool hint) {
  if (!label) return;
  label->setText(text);
  if (hint) label->setToolTip(text);
  label->repaint();
}

void TGUIProgressMonitor::Progress(int position) {
  // Only every UpdateStep()-th position is shown; position 0 always passes.
  if (position % UpdateStep() != 0) return;
  MoveBar(position, false);
  QString totalText;
  // With a known total, the percent label is set: 250 of 1000 gives "25 %". With an unknown total,
  // the info line shows "> 250" as a lower bound and the percent label keeps its text.
  if (FTotal > 0) {
    SetLabel(FPercent, QString::asprintf("%.0f %%", position * 100.0 / FTotal), false);
    totalText = QString::number(FTotal);
  } else {
    totalText = QStringLiteral("> ") + QString::number(position);
  }
  const qint64 elapsed = TickCount() - FStartTick;
  // A total of 0 is passed to the estimate when the total is unknown.
  const qint64 remaining = EstimateRemaining(position, FTotal > 0 ? FTotal : 0, elapsed);
  // For 250 of 1000, the line reads the position and unit, " / ", the total and unit, then the
  // elapsed and remaining times from FormatElapsed. The same text becomes the tooltip, so a
  // cut-off line can still be read in full.
  SetLabel(FInfo,
           QString::number(position) + QLatin1Char(' ') + FUnit + QStringLiteral(" / ") +
               totalText + QLatin1Char(' ') + FUnit + QStringLiteral("    Elapsed: ") +
               FormatElapsed(elapsed) + QStringLiteral("    Remaining: ") +
               FormatElapsed(remaining),
           true);
}

void TGUIProgressMonitor::Finish(int position) {
  // Finish skips the UpdateStep filter, so the last position always shows; with an unknown total,
  // the maximum snaps to that position.
  MoveBar(position, true);
  if (FTotal > 0)
    SetLabel(FPercent, QString::asprintf("%.0f %%", position * 100.0 / FTotal), false);
}

// Clears the bar value and all three label texts and tooltips, but leaves the bar's maximum as it
// was.
void TGUIProgressMonitor::Reset() {
  if (FBar) {
    FBar->setValue(0);
    FBar->repaint();
  }
  SetLabel(FInfo, QString(), true);
  SetLabel(FPercent, QString(), false);
  SetLabel(FError, QString(), true);
}

void TGUIProgressMonitor::ShowError(const QString& text) {
  SetLabel(FError, text, true);
}

void TGUIProgressMonitor::ShowText(const QString& text) {
  SetLabel(FInfo, text, true);
}

void TGUIProgressMonitor::AppendText(const QString& text) {
  // Appends the text after four spaces to whatever the info label holds, such as the last progress
  // line.
  if (FInfo) SetLabel(FInfo, FInfo->text() + QStringLiteral("    ") + text, true);
}

// --- TProgressBatchOutputer ---------------------------------------------------------

void TProgressBatchOutputer::Bind(QProgressBar* bar, QLabel* info, QLabel* percent, QLabel* error,
                                  const QString& unit) {
  FMonitor.Bind(bar, info, percent, error);
  FMonitor.SetUnit(unit);
  // A step of 1 means every counted item updates the display.
  FMonitor.SetUpdateStep(1);
}

void TProgressBatchOutputer::Start() {
  FMonitor.Reset();
  // Start resets the tick used for elapsed time and clears all per-run state; FCounted then grows
  // across items and serves as the bar position.
  FMonitor.SetStartTick(TickCount());
  FSource.clear();
  FDest.clear();
  FRecords = 0;
  FCounted = 0;
}

void TProgressBatchOutputer::SetItemCount(int count) {
  FMonitor.SetMax(count);
}

void TProgressBatchOutputer::SetSource(const QString& sourceName) {
  FSource = sourceName;
  // A new source clears the destination, so Update waits until SetDest names the new target.
  FDest.clear();
  FRecords = 0;
}

void TProgressBatchOutputer::SetResult(const QString& resultWord) {
  // Any result word other than "Failed" counts as a finished item, so "Partly" counts too.
  if (resultWord != QStringLiteral("Failed")) ++FCounted;
  Update();
}

void TProgressBatchOutputer::SetRecords(int convertedRows) {
  FRecords = convertedRows;
  Update();
}

void TProgressBatchOutputer::SetDest(const QString& destName) {
  FDest = destName;
  Update();
}

void TProgressBatchOutputer::Update() {
  // Progress is shown only once both the source and the destination are known, with FCounted as
  // the position.
  if (!FSource.isEmpty() && !FDest.isEmpty()) FMonitor.Progress(FCounted);
}

void TProgressBatchOutputer::Finish(int totalRows) {
  // The total is appended to the info line instead of replacing it.
  FMonitor.AppendText(QStringLiteral("Total Records: ") + QString::number(totalRows));
}

void TProgressBatchOutputer::ShowMessage(const QString& text) {
  // Messages go to the error label.
  FMonitor.ShowError(text);
}

// --- TGridBatchOutputer -------------------------------------------------------------

void TGridBatchOutputer::Bind(QTableWidget* grid, const std::array<int, 4>& columns) {
  FGrid = grid;
  // columns holds the grid column indices for source, result, records and destination, in that
  // order, as the methods below index them.
  FColumns = columns;
}

void TGridBatchOutputer::SetSource(const QString& sourceName) {
  // The row is reset first, so when no row matches the source, the later calls write nothing.
  FRow = -1;
  if (!FGrid) return;
  const auto find = [&](Qt::CaseSensitivity sensitivity) {
    for (int row = 0; row < FGrid->rowCount(); ++row) {
      const QTableWidgetItem* item = FGrid->item(row, FColumns[0]);
      if (item && item->text().compare(sourceName, sensitivity) == 0) return row;
    }
    return -1;
  };
  // An exact match wins, and a case-insensitive match counts only if there is none: "Orders" picks
  // the row "Orders" over "ORDERS".
  FRow = find(Qt::CaseSensitive);
  if (FRow < 0) FRow = find(Qt::CaseInsensitive);
  // Making the matched cell current highlights the row being converted.
  if (FRow >= 0) FGrid->setCurrentCell(FRow, FColumns[0]);
}

void TGridBatchOutputer::SetCell(int column, const QString& text) {
  if (!FGrid || FRow < 0 || column < 0 || column >= FGrid->columnCount()) return;
  QTableWidgetItem* item = FGrid->item(FRow, column);
  // A missing cell gets a new, non-editable item, which the grid then owns.
  if (!item) {
    item = new QTableWidgetItem();
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    FGrid->setItem(FRow, column, item);
  }
  item->setText(text);
}

void TGridBatchOutputer::SetResult(const QString& resultWord) {
  SetCell(FColumns[1], resultWord);
  if (!FGrid || FRow < 0) return;
  if (QTableWidgetItem* item = FGrid->item(FRow, FColumns[1])) {
    // Any word other than the three listed keeps the olive colour.
    QColor color(0x80, 0x80, 0x00);  // olive
    if (resultWord == QStringLiteral("Failed"))
      color = Qt::red;
    else if (resultWord == QStringLiteral("Partly"))
      color = QColor(0x80, 0x00, 0x80);
    else if (resultWord == QStringLiteral("Success"))
      color = QColor(0x00, 0x80, 0x00);
    item->setForeground(color);
  }
  FGrid->viewport()->repaint();
}

void TGridBatchOutputer::SetRecords(int convertedRows) {
  SetCell(FColumns[2], QString::number(convertedRows));
}

void TGridBatchOutputer::SetDest(const QString& destName) {
  if (!FGrid || FRow < 0) return;
  // If the destination column holds a combo, the name is chosen in it, and added first when
  // absent; otherwise the name is written as plain text.
  if (auto* combo = qobject_cast<QComboBox*>(FGrid->cellWidget(FRow, FColumns[3]))) {
    int index = combo->findText(destName);
    if (index < 0) {
      combo->addItem(destName);
      index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
    return;
  }
  SetCell(FColumns[3], destName);
}

void TGridBatchOutputer::Start() {
  if (!FGrid) return;
  // Start clears only the result and records columns, leaving the source and destination cells as
  // they are.
  for (int row = 0; row < FGrid->rowCount(); ++row)
    for (int column : {FColumns[1], FColumns[2]})
      if (QTableWidgetItem* item = FGrid->item(row, column)) item->setText(QString());
}

// --- TTeeBatchOutputer ---------------------------------------------------------------

void TTeeBatchOutputer::SetSource(const QString& sourceName) {
  // Each call is forwarded to every outputer in the order FOutputers holds them.
  for (const auto& each : FOutputers) each->SetSource(sourceName);
}

void TTeeBatchOutputer::SetResult(const QString& resultWord) {
  for (const auto& each : FOutputers) each->SetResult(resultWord);
}

void TTeeBatchOutputer::SetRecords(int convertedRows) {
  for (const auto& each : FOutputers) each->SetRecords(convertedRows);
}

void TTeeBatchOutputer::SetDest(const QString& destName) {
  for (const auto& each : FOutputers) each->SetDest(destName);
}

void TTeeBatchOutputer::Start() {
  for (const auto& each : FOutputers) each->Start();
}

void TTeeBatchOutputer::SetItemCount(int count) {
  for (const auto& each : FOutputers) each->SetItemCount(count);
}

void TTeeBatchOutputer::Finish(int totalRows) {
  for (const auto& each : FOutputers) each->Finish(totalRows);
}

void TTeeBatchOutputer::ShowMessage(const QString& text) {
  for (const auto& each : FOutputers) each->ShowMessage(text);
}
