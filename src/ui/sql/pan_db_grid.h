#pragma once
// TPanDBGrid: the result grid of the SQL window over a TSqlResultModel. The
// row header is the indicator column: it shows record numbers and widens as
// they get longer (digits x the font's point size + 11, at least 30; it never
// narrows). Clicks choose what "Copy" takes (TDBGridSelectOptions): a column
// title a column, the row header a row, a cell a cell, the top-left corner
// everything. The chosen column, or every column for "all", is drawn blue.
//
// Copy layouts ("Values" are the texts the grid shows):
//   column  title, then each record's value, each followed by CR LF
//   row     the current record's values joined by TAB, no line end
//   cell    the current record's value in the chosen column
//   all     titles joined by TAB + CR LF, then per record its values joined
//           by TAB + CR LF
// Column and all walk every record, fetching the rest of the result first.
// A block of cells selected otherwise (a drag, Shift or Ctrl with a click or
// the arrow keys) is copied as a block (GridSelectionText): rows of
// tab-separated values, each ending with CR LF. Ctrl+C copies, Ctrl+A selects
// everything (the "all" choice).
#include <QTableView>
#include <memory>

class TPanDBGrid;
class TSqlResultModel;

class TDBGridSelectOptions {
 public:
  enum TMode { smNone = 0, smColumn = 1, smRow = 2, smCell = 3, smAll = 4 };

  explicit TDBGridSelectOptions(TPanDBGrid* grid) : FGrid(grid) {}

  void SelectColumn(int column);
  // recNo: one-based record number.
  void SelectRow(int recNo);
  void SelectCell(int column, int row);
  void SelectAll();
  // The text of the selection in its mode; empty when there is nothing to copy.
  QString SelectionText() const;
  // Puts SelectionText on the clipboard (nothing when it is empty).
  void CopyToClipboard();

  // True when the selection is a block of cells that is not the chosen
  // column, row or everything.
  bool IsBlock() const;
  void ExtendWholeColumns();

  int Mode() const { return FMode; }
  int Column() const { return FColumn; }
  int Row() const { return FRow; }

 private:
  TPanDBGrid* FGrid;
  int FMode = smNone;
  int FColumn = -1;
  int FRow = -1;
};

class TPanDBGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TPanDBGrid(QWidget* parent = nullptr);
  ~TPanDBGrid() override;

  void SetResultModel(TSqlResultModel* model);
  TSqlResultModel* ResultModel() const { return FModel; }
  bool IsOpen() const;

  TDBGridSelectOptions& Selection() const { return *FSelection; }
  // Copy of the selection with the hourglass cursor meanwhile.
  void CopySelection();
  // The clipboard's text into the current cell.
  void PasteFromClipboard();

  // Ends an open cell editor, keeping (commit) or dropping its text.
  void CloseEditor(bool commit);

  int IndicatorWidth() const { return FIndicatorWidth; }
  // Called when a record's row is drawn: widens the indicator column when the
  // number needs it.
  void NoteRecordDrawn(int recNo);

  // Colours: true for a column drawn blue.
  bool IsColumnMarked(int column) const;
  void MarkColumns(int column);  // -1: none, -2: all

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TSqlResultModel* FModel = nullptr;
  std::unique_ptr<TDBGridSelectOptions> FSelection;
  int FIndicatorWidth = 30;
  int FRecNo = 0;
  int FMarked = -1;
};
