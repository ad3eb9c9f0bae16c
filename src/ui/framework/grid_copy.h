#pragma once
// Copying from the program's result grids the way a spreadsheet takes it.
//
// GridSelectionText: the selected block of a grid as tab-separated text. The
// block spans the rows and columns of every selected cell (hidden ones left
// out); a cell of the block that is not selected is empty. Each row ends with
// CR LF. When every column of the block is selected whole, the grid shows its
// column titles and the model has them, the titles come first as a row of their
// own. A cell holding a tab, a line end or a leading double quote is put
// between double quotes, its quotes doubled, so it stays one cell when pasted.
// A single selected cell, or no selection at all with a current cell, gives
// that cell's text alone, without quotes or line end. Nothing selected and no
// current cell: empty text.
//
// InstallGridCopy: on the grid, Ctrl+C (the platform's copy key) puts the text
// on the clipboard (or calls `copy` when one is given, for grids with their own
// copy rules) and Ctrl+A selects every cell, after fetching the rest of the
// model's rows (or calls `selectAll` when given).
#include <QString>
#include <functional>

class QAbstractItemView;

QString GridSelectionText(const QAbstractItemView* grid);
void CopyGridSelection(const QAbstractItemView* grid);
void InstallGridCopy(QAbstractItemView* grid, std::function<void()> copy = {},
                     std::function<void()> selectAll = {});
