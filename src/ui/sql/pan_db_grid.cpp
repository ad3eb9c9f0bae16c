/*
 * Lets the user pick what the result grid copies and paints that choice. Header clicks, cell
 * clicks, the corner button and Ctrl+A go to TDBGridSelectOptions. It records a mode with its
 * column and row, switches the view's selection behaviour and calls MarkColumns; TMarkDelegate
 * reads that mark whenever a cell is painted. A copy runs CopySelection, then CopyToClipboard,
 * then SelectionText. SelectionText either builds the mode's layout from the model or hands a
 * block of cells to GridSelectionText. Nothing reacts until SetResultModel has given a model that
 * is attached (IsOpen); the row header reports each drawn record number so the indicator column
 * can widen.
 */
#include "ui/sql/pan_db_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "db/db_query.h"
#include "ui/framework/grid_copy.h"
#include "ui/sql/sql_result_model.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');

// The row header: draws each record number at the top left and tells the grid
// which record it draws.
class TIndicatorHeader : public QHeaderView {
 public:
  // The header is parented to the grid; FGrid only points back at it, so the grid must outlive the
  // header.
  explicit TIndicatorHeader(TPanDBGrid* grid) : QHeaderView(Qt::Vertical, grid), FGrid(grid) {
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSectionsClickable(true);
    setHighlightSections(true);
  }

 protected:
  // Reports the one-based record number before the section is painted, and only while a result is
  // open; widening therefore happens as soon as a longer number is drawn.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (FGrid->IsOpen()) FGrid->NoteRecordDrawn(logicalIndex + 1);
    QHeaderView::paintSection(painter, rect, logicalIndex);
  }

 private:
  TPanDBGrid* FGrid;
};

// Draws the marked columns blue.
class TMarkDelegate : public QStyledItemDelegate {
 public:
  explicit TMarkDelegate(TPanDBGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

 protected:
  // Called for every cell as it is painted, so a MarkColumns call followed by a viewport repaint
  // is enough to recolour the columns.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (FGrid->IsColumnMarked(index.column())) {
      option->backgroundBrush = QBrush(QColor(0, 0, 255));
      option->palette.setColor(QPalette::Text, Qt::white);
    }
  }

 private:
  TPanDBGrid* FGrid;
};

// Counts decimal digits by repeated division: 0 and 9 give 1, 10 gives 2, 1000 gives 4; a negative
// value stays at 1.
int Digits(int value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

// The row is reset to -1 and the view selects items, so later cell clicks are not widened to whole
// rows.
void TDBGridSelectOptions::SelectColumn(int column) {
  FMode = smColumn;
  FColumn = column;
  FRow = -1;
  FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  FGrid->MarkColumns(column);
}

// recNo is stored one-based as given, unlike SelectCell, which stores the click's zero-based row;
// SelectionText uses the current index, not FRow, for the row it copies.
void TDBGridSelectOptions::SelectRow(int recNo) {
  FMode = smRow;
  FColumn = -1;
  FRow = recNo;
  FGrid->MarkColumns(-1);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TDBGridSelectOptions::SelectCell(int column, int row) {
  FMode = smCell;
  FColumn = column;
  FRow = row;
  FGrid->MarkColumns(-1);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
}

// Returns early when already in "all" mode, so a second Ctrl+A or corner click does not repaint;
// -2 marks every column.
void TDBGridSelectOptions::SelectAll() {
  if (FMode == smAll) return;
  FMode = smAll;
  FColumn = -1;
  FRow = -1;
  FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  FGrid->MarkColumns(-2);
}

// Returns empty when there is no model, it is detached, it has no rows, or no mode is chosen. A
// block of cells takes precedence over the mode. Row and cell modes read the current record, or
// record 0 when there is no current index.
QString TDBGridSelectOptions::SelectionText() const {
  TSqlResultModel* model = FGrid->ResultModel();
  if (!model || !FGrid->IsOpen() || model->rowCount() == 0 || FMode == smNone) return QString();
  const int current = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : 0;
  if (IsBlock()) return GridSelectionText(FGrid);
  QString text;
  switch (FMode) {
    case smColumn: {
      // A column index outside the fields gives empty text rather than reading past the model.
      if (FColumn < 0 || FColumn >= model->FieldCount()) return QString();
      // Fetches the rest of the result first so rowCount covers every record, not just the fetched
      // part.
      model->FetchAll();
      text = model->FieldName(FColumn) + kLineEnd;
      for (int row = 0; row < model->rowCount(); ++row)
        text += model->ValueText(row, FColumn) + kLineEnd;
      break;
    }
    case smRow: {
      QStringList values;
      for (int column = 0; column < model->FieldCount(); ++column)
        values << model->ValueText(current, column);
      text = values.join(kTab);
      break;
    }
    case smCell:
      if (FColumn < 0 || FColumn >= model->FieldCount()) return QString();
      text = model->ValueText(current, FColumn);
      break;
    // With fields A and B and one record (1, x) this yields "A\tB\r\n1\tx\r\n".
    case smAll: {
      model->FetchAll();
      QStringList titles;
      for (int column = 0; column < model->FieldCount(); ++column)
        titles << model->FieldName(column);
      text = titles.join(kTab) + kLineEnd;
      for (int row = 0; row < model->rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < model->FieldCount(); ++column)
          values << model->ValueText(row, column);
        text += values.join(kTab) + kLineEnd;
      }
      break;
    }
    default:
      break;
  }
  return text;
}

// Fewer than two selected cells, or "all" mode, is never a block. Otherwise a cell outside the
// chosen column (column mode) or the current row (row mode) makes it one; in cell or no mode any
// two cells do. Example: with column 2 chosen, cells (0,2) and (1,2) are not a block, but adding
// (0,3) makes one.
bool TDBGridSelectOptions::IsBlock() const {
  const QItemSelectionModel* selection = FGrid->selectionModel();
  if (!selection || FMode == smAll) return false;
  const QModelIndexList cells = selection->selectedIndexes();
  if (cells.size() < 2) return false;
  const int row = FGrid->currentIndex().row();
  return std::any_of(cells.begin(), cells.end(), [this, row](const QModelIndex& cell) {
    if (FMode == smColumn) return cell.column() != FColumn;
    if (FMode == smRow) return cell.row() != row;
    return true;
  });
}

void TDBGridSelectOptions::ExtendWholeColumns() {
  // Whole columns of a result not yet fetched to its end: the rest of the
  // records is fetched and selected too, as the column choice does.
  TSqlResultModel* model = FGrid->ResultModel();
  QItemSelectionModel* selection = FGrid->selectionModel();
  // Nothing to do when the whole result is already fetched.
  if (!model || !selection || !model->canFetchMore(QModelIndex())) return;
  QList<int> columns;
  for (const QModelIndex& cell : selection->selectedIndexes())
    if (!columns.contains(cell.column())) columns << cell.column();
  // Every column touched by the selection must be wholly selected; one partial column leaves the
  // selection as it is.
  for (int column : columns)
    if (!selection->isColumnSelected(column, QModelIndex())) return;
  // After the fetch, each column is selected again with the Columns flag, so the newly fetched
  // rows join the selection.
  model->FetchAll();
  for (int column : columns)
    selection->select(model->index(0, column),
                      QItemSelectionModel::Select | QItemSelectionModel::Columns);
}

// Returns without touching the clipboard when there is no model, no rows, or neither a mode nor a
// block. Repainting is switched off for column and "all" modes, which may fetch the whole result.
void TDBGridSelectOptions::CopyToClipboard() {
  TSqlResultModel* model = FGrid->ResultModel();
  if (!model || model->rowCount() == 0 || (FMode == smNone && !IsBlock())) return;
  const QModelIndex current = FGrid->currentIndex();
  const bool walk = FMode == smColumn || FMode == smAll;
  if (walk) FGrid->setUpdatesEnabled(false);
  // The block is extended before SelectionText runs, so GridSelectionText sees the full columns.
  if (IsBlock()) ExtendWholeColumns();
  const QString text = SelectionText();
  if (walk) {
    // The current record again, the selection untouched.
    if (current.isValid())
      FGrid->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    FGrid->setUpdatesEnabled(true);
  }
  QGuiApplication::clipboard()->setText(text);
}

TPanDBGrid::TPanDBGrid(QWidget* parent)
    : QTableView(parent), FSelection(std::make_unique<TDBGridSelectOptions>(this)) {
  setVerticalHeader(new TIndicatorHeader(this));
  verticalHeader()->setFixedWidth(FIndicatorWidth);
  // Row height is the font's line height plus 6 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setItemDelegate(new TMarkDelegate(this));
  // A block of cells can be selected; Ctrl+C copies it, Ctrl+A selects all.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab leaves the grid for the next control; the arrows move between cells.
  setTabKeyNavigation(false);
  // The second callback sets "all" mode first, then fetches every record, so selectAll covers the
  // whole result.
  InstallGridCopy(
      this, [this] { CopySelection(); },
      [this] {
        if (!IsOpen()) return;
        FSelection->SelectAll();
        FModel->FetchAll();
        selectAll();
      });
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (IsOpen()) FSelection->SelectColumn(column);
  });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (IsOpen()) FSelection->SelectCell(index.column(), index.row());
  });
  // A drag over cells starts with a press: what it selects is a block of cells.
  connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
    if (IsOpen()) FSelection->SelectCell(index.column(), index.row());
  });
  // Header sections are zero-based rows; SelectRow takes the one-based record number, so row 0
  // becomes record 1. The current column is kept, or column 0 when there is none.
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) {
    if (!IsOpen()) return;
    // The clicked record becomes the current one.
    setCurrentIndex(FModel->index(row, qMax(0, currentIndex().column())));
    FSelection->SelectRow(row + 1);
  });
  // The first button child is taken as the top-left corner button; if none is found, the corner
  // choice is simply not connected.
  if (auto* corner = findChild<QAbstractButton*>()) {
    connect(corner, &QAbstractButton::clicked, this, [this] {
      if (IsOpen()) FSelection->SelectAll();
    });
  }
}

TPanDBGrid::~TPanDBGrid() = default;

// Runs before the base handler, so the press that follows a row-header choice selects cells
// instead of whole rows.
void TPanDBGrid::mousePressEvent(QMouseEvent* event) {
  // A press on a cell chooses cells, also after the row header chose rows.
  if (IsOpen() && indexAt(event->position().toPoint()).isValid())
    setSelectionBehavior(QAbstractItemView::SelectItems);
  QTableView::mousePressEvent(event);
}

void TPanDBGrid::SetResultModel(TSqlResultModel* model) {
  FModel = model;
  setModel(model);
}

bool TPanDBGrid::IsOpen() const {
  return FModel && FModel->IsAttached();
}

// The cursor is restored before rethrowing, so the application's override-cursor stack stays
// balanced even when the copy throws.
void TPanDBGrid::CopySelection() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    FSelection->CopyToClipboard();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

// The whole clipboard text goes into the current cell through the model's EditRole; with no
// current cell nothing changes.
void TPanDBGrid::PasteFromClipboard() {
  const QModelIndex current = currentIndex();
  if (!FModel || !current.isValid()) return;
  FModel->setData(current, QGuiApplication::clipboard()->text(), Qt::EditRole);
}

// Data is committed before the editor is closed; closing first would discard the typed text.
void TPanDBGrid::CloseEditor(bool commit) {
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  if (commit) commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Width is digits × point size + 11. With point size 9, record 99 needs 29, which fits the initial
// 30; record 1000 needs 47 and widens the header. The layout update is queued because this runs
// while a section is being painted.
void TPanDBGrid::NoteRecordDrawn(int recNo) {
  FRecNo = recNo;
  const int needed = Digits(recNo) * QFontInfo(font()).pointSize() + 11;
  if (needed <= FIndicatorWidth) return;
  FIndicatorWidth = needed;
  verticalHeader()->setFixedWidth(FIndicatorWidth);
  QMetaObject::invokeMethod(
      this, [this] { updateGeometries(); }, Qt::QueuedConnection);
}

// -2 marks every column, -1 none, and any other value exactly that column.
bool TPanDBGrid::IsColumnMarked(int column) const {
  return FMarked == -2 || (FMarked >= 0 && FMarked == column);
}

// The viewport repaint makes the delegate read the new mark.
void TPanDBGrid::MarkColumns(int column) {
  FMarked = column;
  viewport()->update();
}
