#include "ui/pages/target_page_rows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <limits>

// Creates the records-per-sheet spin box and the encoding combo box, each with a buddy label whose
// "&" letter moves focus to it, places them in grid rows `row` and `row + 1`, and returns the
// widgets so the page can read them and show the encoding row; every widget is parented to `page`.
TTargetPageRows AddTargetPageRows(QWidget* page, QGridLayout* grid, int row) {
  auto* recordsLabel = new QLabel(QStringLiteral("&Records Per Sheet:"), page);
  recordsLabel->setObjectName(QStringLiteral("lblRecordsPerSheet"));
  auto* records = new QSpinBox(page);
  records->setObjectName(QStringLiteral("edtRecordsPerSheet"));
  records->setRange(2, std::numeric_limits<int>::max());
  records->setValue(65536);
  // The spin box starts at 65536 and takes any value from 2 up to the largest int.
  records->setAlignment(Qt::AlignRight);
  // As wide as its largest value needs.
  records->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  recordsLabel->setBuddy(records);
  grid->addWidget(recordsLabel, row, 0);
  grid->addWidget(records, row, 1, Qt::AlignLeft);

  auto* encodingLabel = new QLabel(QStringLiteral("&Encoding:"), page);
  encodingLabel->setObjectName(QStringLiteral("lblEncoding"));
  auto* encoding = new QComboBox(page);
  encoding->setObjectName(QStringLiteral("cbbEncoding"));
  encoding->addItems({QStringLiteral("ANSI"), QStringLiteral("UTF-8"),
                      QStringLiteral("UTF-8 + BOM"), QStringLiteral("Unicode")});
  encoding->setCurrentIndex(0);
  encodingLabel->setBuddy(encoding);
  grid->addWidget(encodingLabel, row + 1, 0);
  grid->addWidget(encoding, row + 1, 1);
  // The encoding row keeps its grid cells while hidden, so a caller can show it later through the
  // returned pointers without touching the layout.
  encodingLabel->hide();
  encoding->hide();
  return {records, encodingLabel, encoding};
}
