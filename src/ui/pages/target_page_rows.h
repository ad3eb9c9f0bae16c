#pragma once
// The rows both workbook target pages share: "Records Per Sheet:" with its spin
// box (65536, at least 2), and the hidden "Encoding:" choice that text targets
// use; placed in the page's grid at `row` and `row + 1`.
class QComboBox;
class QGridLayout;
class QLabel;
class QSpinBox;
class QWidget;

struct TTargetPageRows {
  QSpinBox* RecordsPerSheet;
  QLabel* EncodingLabel;
  QComboBox* Encoding;
};

TTargetPageRows AddTargetPageRows(QWidget* page, QGridLayout* grid, int row);
