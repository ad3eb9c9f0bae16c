#pragma once
// The rows the source and target pages build alike, each control under its
// designed object name: the page's grid of labelled rows, the schema row, the
// sample of the first records, the data file row and the column map grid.
#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;
class TFileNameEdit;

// A grid added to `work` whose second column takes the spare width.
QGridLayout* AddRowGrid(QVBoxLayout* work);

// "Schema" (lblSourceSchema) and its choice (cbbSourceSchema) in the grid's first row.
struct TSchemaRow {
  QLabel* Label;
  QComboBox* Schema;
};
TSchemaRow AddSchemaRow(QWidget* page, QGridLayout* grid);

// "Showing the first 10 records" (lblMaxShow) above the read-only grid grdData
// without headers, added to `work` with the stretch given.
QTableWidget* AddSampleGrid(QWidget* page, QVBoxLayout* work, int stretch);

// The workbook's file name (lblDataFile with `caption`, edtDataFile: default
// extension "xls", the Excel filter, dialog "Save As") in the grid at `row`,
// the edit spanning `span` columns.
TFileNameEdit* AddDataFileRow(QWidget* page, QGridLayout* grid, int row, const QString& caption,
                              int span);

// The column map grid grdFields (`columns` wide, one row selected at a time)
// added to `work`, with "Select All" and "Select None" under it.
struct TColumnMap {
  QTableWidget* Fields;
  QPushButton* SelectAll;
  QPushButton* SelectNone;
};
TColumnMap AddColumnMap(QWidget* page, QVBoxLayout* work, int columns);

// Rows without a header column, as high as a line of text.
void SetCompactRows(QTableWidget* grid);
