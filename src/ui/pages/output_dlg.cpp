/*
 * Builds the convert pages' progress area from labels and bars of fixed height. TOutputDlg stacks
 * a two-line notice, a 0 to 100 bar, a one-line percent and a four-line message, then adds the
 * read-only Output memo when withMemo is set. TOutputAllDlg builds the base without the memo and
 * takes the percent and message back out so they sit side by side. It then adds the batch bar with
 * its own percent, message and notice rows, and adds the memo last so it stays at the bottom.
 */
#include "ui/pages/output_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The height is fixed at lines times the line spacing plus 2 pixels: with 15-pixel spacing, a
// four-line label is 62 pixels high. Word wrap is on only for labels of more than one line.
QLabel* NewLabel(const QString& name, QWidget* parent, int lines) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(lines > 1);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The text can be selected with the mouse for copying, but not edited.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  const int lineHeight = label->fontMetrics().lineSpacing();
  label->setFixedHeight(lineHeight * lines + 2);
  return label;
}

QProgressBar* NewBar(const QString& name, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setRange(0, 100);
  bar->setValue(0);
  // The bar shows no text of its own; a separate percent label sits beside or below it.
  bar->setTextVisible(false);
  bar->setFixedHeight(18);
  return bar;
}

}  // namespace

TOutputDlg::TOutputDlg(QWidget* parent, bool withMemo) : TConvertDlg(parent) {
  setObjectName(QStringLiteral("OutputDlg"));
  QVBoxLayout* work = WorkLayout();
  lblNotify = NewLabel(QStringLiteral("lblNotify"), this, 2);
  pbConvert = NewBar(QStringLiteral("pbConvert"), this);
  lblPercent = NewLabel(QStringLiteral("lblPercent"), this, 1);
  lblMessage = NewLabel(QStringLiteral("lblMessage"), this, 4);
  work->addWidget(lblNotify);
  work->addWidget(pbConvert);
  work->addWidget(lblPercent);
  work->addWidget(lblMessage);
  // memOutput stays null on a page built without the memo until AddOutputMemo runs.
  memOutput = nullptr;
  if (withMemo) AddOutputMemo();
}

void TOutputDlg::AddOutputMemo() {
  QVBoxLayout* work = WorkLayout();
  work->addWidget(NewHeading(QStringLiteral("Output"), QStringLiteral("lblOutput")));
  memOutput = new QPlainTextEdit(this);
  memOutput->setObjectName(QStringLiteral("memOutput"));
  memOutput->setReadOnly(true);
  // No wrapping and an always-visible scrollbar, so long lines scroll sideways and the width does
  // not jump when the text grows.
  memOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
  work->addWidget(memOutput, 1);
}

TOutputAllDlg::TOutputAllDlg(QWidget* parent) : TOutputDlg(parent, false) {
  setObjectName(QStringLiteral("OutputAllDlg"));
  QVBoxLayout* work = WorkLayout();
  // The item message sits beside its percent, so the four-line message shrinks
  // to three: room for a target's folder and file name at the smallest width.
  work->removeWidget(lblPercent);
  // removeWidget only detaches the labels from the layout; they stay children of the page and are
  // re-added in the row below.
  work->removeWidget(lblMessage);
  lblMessage->setFixedHeight(lblMessage->fontMetrics().lineSpacing() * 3 + 2);
  // A 48-pixel percent column gives the message beside it the rest of the row, at stretch 1.
  lblPercent->setFixedWidth(48);
  auto* itemRow = new QHBoxLayout();
  itemRow->addWidget(lblPercent);
  itemRow->addWidget(lblMessage, 1);
  work->addLayout(itemRow);

  pbBatch = NewBar(QStringLiteral("pbBatch"), this);
  lblBatchPercent = NewLabel(QStringLiteral("lblBatchPercent"), this, 1);
  lblBatchPercent->setFixedWidth(48);
  lblBatchMessage = NewLabel(QStringLiteral("lblBatchMessage"), this, 2);
  lblBatchNotify = NewLabel(QStringLiteral("lblBatchNotify"), this, 1);
  work->addWidget(pbBatch);
  auto* batchRow = new QHBoxLayout();
  batchRow->addWidget(lblBatchPercent);
  batchRow->addWidget(lblBatchMessage, 1);
  work->addLayout(batchRow);
  work->addWidget(lblBatchNotify);
  // The memo is added last so it sits below the batch rows and takes the stretch.
  AddOutputMemo();
}
