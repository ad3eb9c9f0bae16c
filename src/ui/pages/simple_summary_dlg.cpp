/*
 * Builds the Summary page and fills its memo from the session. The constructor places a heading,
 * the read-only memo taking the spare height, and a four-column grid of run settings whose last
 * column stretches. Spin boxes come from NewSpin. ShowSession shows the text from GetDefaultName
 * with CRLF line ends turned into single newlines.
 */
#include "ui/pages/simple_summary_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "engine/session/convert_session.h"
#include "ui/framework/file_name_edit.h"

namespace {

// Values run from `minimum` up to int's maximum. With a fixed size policy the box keeps its size
// hint, which is sized for that maximum value.
QSpinBox* NewSpin(const QString& name, int minimum, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(minimum, std::numeric_limits<int>::max());
  // As wide as its largest value needs.
  spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  spin->setAlignment(Qt::AlignRight);
  return spin;
}

}  // namespace

TSimpleSummaryDlg::TSimpleSummaryDlg(QWidget* parent) : TSummaryDlg(parent) {
  setObjectName(QStringLiteral("SimpleSummaryDlg"));
  // Next runs the export from here: it says so.
  NextButton()->setText(QStringLiteral("&Convert"));
  QVBoxLayout* work = WorkLayout();
  work->addWidget(NewHeading(QStringLiteral("Summary"), QStringLiteral("lblSummary")));
  memSummary = new QPlainTextEdit(this);
  memSummary->setObjectName(QStringLiteral("memSummary"));
  memSummary->setReadOnly(true);
  work->addWidget(memSummary, 1);

  // One setting a row, so the page fits its smallest window with "Part"
  // chosen; the row of Skip Rows shows only then.
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  // Only column 3 stretches, so the labels, combo and spin boxes keep their natural widths. The
  // log file edit, which spans columns 1 to 3, takes the extra width.
  grid->setColumnStretch(3, 1);
  work->addLayout(grid);

  auto* convertRowsLabel = new QLabel(QStringLiteral("Convert &Rows "), this);
  convertRowsLabel->setObjectName(QStringLiteral("lblConvertRows"));
  cbbConvertRows = new QComboBox(this);
  cbbConvertRows->setObjectName(QStringLiteral("cbbConvertRows"));
  cbbConvertRows->addItems({QStringLiteral("All"), QStringLiteral("Part")});
  edtConvertRows = NewSpin(QStringLiteral("edtConvertRows"), 0, this);
  // The spin box's hint already fits int's maximum, so the combo takes that same width and the two
  // controls in the row match.
  cbbConvertRows->setFixedWidth(edtConvertRows->sizeHint().width());
  lblSkipRows = new QLabel(QStringLiteral("S&kip Rows"), this);
  lblSkipRows->setObjectName(QStringLiteral("lblSkipRows"));
  edtSkipRows = NewSpin(QStringLiteral("edtSkipRows"), 0, this);
  // Buddies let the label's ampersand shortcut move focus to its control.
  convertRowsLabel->setBuddy(cbbConvertRows);
  lblSkipRows->setBuddy(edtSkipRows);
  grid->addWidget(convertRowsLabel, 0, 0);
  grid->addWidget(cbbConvertRows, 0, 1);
  grid->addWidget(edtConvertRows, 0, 2);
  grid->addWidget(lblSkipRows, 1, 0);
  grid->addWidget(edtSkipRows, 1, 1);

  auto* errorsLabel = new QLabel(QStringLiteral("&Errors to allow"), this);
  errorsLabel->setObjectName(QStringLiteral("lblErrorsToAllow"));
  edtErrorsToAllow = NewSpin(QStringLiteral("edtErrorsToAllow"), 0, this);
  errorsLabel->setBuddy(edtErrorsToAllow);
  grid->addWidget(errorsLabel, 2, 0);
  grid->addWidget(edtErrorsToAllow, 2, 1);

  auto* logLabel = new QLabel(QStringLiteral("&Log File"), this);
  logLabel->setObjectName(QStringLiteral("lblLogFile"));
  edtLogFile = new TFileNameEdit(TFileNameEdit::TMode::SaveFile, this);
  edtLogFile->setObjectName(QStringLiteral("edtLogFile"));
  edtLogFile->SetDefaultExt(QStringLiteral("log"));
  edtLogFile->SetFilter(QStringLiteral("Log files (*.log)|*.log|All files (*.*)|*"));
  edtLogFile->SetDialogTitle(QStringLiteral("Log File"));
  logLabel->setBuddy(edtLogFile);
  grid->addWidget(logLabel, 3, 0);
  grid->addWidget(edtLogFile, 3, 1, 1, 3);
}

void TSimpleSummaryDlg::ShowSession(TConvertSession& session) {
  QString text = session.GetDefaultName();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memSummary->setPlainText(text);
}
