/*
 * Builds spreadsheet-style text from a grid's selection and wires copy and select-all keys onto a
 * grid. GridSelectionText gathers the visible selected cells, reduces them to their bounding block
 * and writes that block row by row with tabs between cells, sometimes after a title row.
 * CopyGridSelection puts that text on the clipboard. InstallGridCopy attaches a key filter, owned
 * by the grid, that calls either the supplied callbacks or these defaults.
 */
#include "ui/framework/grid_copy.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>
#include <set>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Quoting is needed only for text that would split a cell or a row, or that starts with a quote a
// spreadsheet would read as opening one. For example, a"b stays as it is, while "x becomes """x".
QString CellText(const QString& text) {
  if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
      !text.contains(QLatin1Char('\r')) && !text.startsWith(QLatin1Char('"')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Only a QTableView can hide rows or columns and show column titles here; any other view counts
// nothing as hidden and shows no titles.
bool IsHiddenRow(const QAbstractItemView* grid, int row) {
  const auto* table = qobject_cast<const QTableView*>(grid);
  return table && table->isRowHidden(row);
}

bool IsHiddenColumn(const QAbstractItemView* grid, int column) {
  const auto* table = qobject_cast<const QTableView*>(grid);
  return table && table->isColumnHidden(column);
}

bool ShowsColumnTitles(const QAbstractItemView* grid) {
  const auto* table = qobject_cast<const QTableView*>(grid);
  return table && !table->horizontalHeader()->isHidden();
}

// Ctrl+C and Ctrl+A on one grid.
class TGridKeys : public QObject {
 public:
  TGridKeys(QAbstractItemView* grid, std::function<void()> copy, std::function<void()> selectAll)
      : QObject(grid), FGrid(grid), FCopy(std::move(copy)), FSelectAll(std::move(selectAll)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != FGrid) return false;
    // Claiming ShortcutOverride makes Qt deliver the keys to the grid as a KeyPress instead of
    // firing an application shortcut bound to the same keys.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool copy = key->matches(QKeySequence::Copy);
    const bool selectAll = key->matches(QKeySequence::SelectAll);
    if (!copy && !selectAll) return false;
    // (An open cell editor has the focus: its own keys never come here.)
    event->accept();
    // For the override only acceptance matters; the action runs on the KeyPress that follows, so
    // it runs once.
    if (event->type() == QEvent::ShortcutOverride) return true;
    if (copy) {
      if (FCopy)
        FCopy();
      else
        CopyGridSelection(FGrid);
    } else if (FSelectAll) {
      FSelectAll();
    } else {
      // Fetching every pending batch first lets select-all cover rows that a lazily loading model
      // has not yet delivered.
      QAbstractItemModel* model = FGrid->model();
      if (model)
        while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
      FGrid->selectAll();
    }
    return true;
  }

 private:
  QAbstractItemView* FGrid;
  std::function<void()> FCopy;
  std::function<void()> FSelectAll;
};

}  // namespace

QString GridSelectionText(const QAbstractItemView* grid) {
  const QAbstractItemModel* model = grid->model();
  const QItemSelectionModel* selection = grid->selectionModel();
  if (!model) return QString();
  QModelIndexList cells = selection ? selection->selectedIndexes() : QModelIndexList();
  cells.erase(std::remove_if(cells.begin(), cells.end(),
                             [grid](const QModelIndex& cell) {
                               return IsHiddenRow(grid, cell.row()) ||
                                      IsHiddenColumn(grid, cell.column());
                             }),
              cells.end());
  // With no visible cell selected, the current cell stands in.
  if (cells.isEmpty() && grid->currentIndex().isValid()) cells << grid->currentIndex();
  if (cells.isEmpty()) return QString();
  // A single cell skips CellText and the line end, so a paste into one cell or a text field gets
  // the value alone.
  if (cells.size() == 1) return cells.first().data(Qt::DisplayRole).toString();

  // The block is the bounding rectangle of the chosen cells. For example, cells (1,2) and (3,4)
  // give rows 1 to 3 and columns 2 to 4: nine positions, of which only the two chosen are filled
  // and the rest are empty.
  std::set<int> rows;
  std::set<int> columns;
  std::set<std::pair<int, int>> chosen;
  for (const QModelIndex& cell : cells) {
    rows.insert(cell.row());
    columns.insert(cell.column());
    chosen.insert({cell.row(), cell.column()});
  }
  const int firstRow = *rows.begin();
  const int lastRow = *rows.rbegin();
  const int firstColumn = *columns.begin();
  const int lastColumn = *columns.rbegin();

  QString text;
  // Titles are written only when every visible column of the block is selected whole; hidden
  // columns in the range are ignored for this check.
  bool wholeColumns = ShowsColumnTitles(grid) && selection;
  for (int column = firstColumn; wholeColumns && column <= lastColumn; ++column)
    if (!IsHiddenColumn(grid, column) && !selection->isColumnSelected(column, QModelIndex()))
      wholeColumns = false;
  if (wholeColumns) {
    QStringList titles;
    for (int column = firstColumn; column <= lastColumn; ++column)
      if (!IsHiddenColumn(grid, column))
        titles << CellText(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    text += titles.join(QLatin1Char('\t')) + kLineEnd;
  }
  // Hidden rows inside the block are skipped entirely and hidden columns drop out of every line,
  // so the text matches what is shown.
  for (int row = firstRow; row <= lastRow; ++row) {
    if (IsHiddenRow(grid, row)) continue;
    QStringList values;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (IsHiddenColumn(grid, column)) continue;
      values << (chosen.count({row, column})
                     ? CellText(model->index(row, column).data(Qt::DisplayRole).toString())
                     : QString());
    }
    text += values.join(QLatin1Char('\t')) + kLineEnd;
  }
  return text;
}

void CopyGridSelection(const QAbstractItemView* grid) {
  const QString text = GridSelectionText(grid);
  // An empty text leaves the clipboard as it was.
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void InstallGridCopy(QAbstractItemView* grid, std::function<void()> copy,
                     std::function<void()> selectAll) {
  // The filter is parented to the grid, so it is deleted along with the grid.
  grid->installEventFilter(new TGridKeys(grid, std::move(copy), std::move(selectAll)));
}
