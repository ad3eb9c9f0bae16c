#pragma once
// Grids whose rows are names with an "Include" check box (the table list of the
// source page, the items of the Map page), and the "Select All" / "Select None"
// buttons under them (btnSelectAll, btnSelectNone), left-aligned.
#include <QString>
#include <QStringList>
#include <Qt>

class QBoxLayout;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

struct TSelectButtons {
  QPushButton* SelectAll;
  QPushButton* SelectNone;
};

TSelectButtons AddSelectButtons(QWidget* page, QBoxLayout* layout);

// A ticked "Include" check box cell.
QTableWidgetItem* NewIncludeItem();
// Ticks the rows whose name is one of `names`, unticks the others.
void CheckIncludedNames(QTableWidget* grid, int includeColumn, int nameColumn,
                        const QStringList& names, Qt::CaseSensitivity sensitivity);
// The names of the ticked rows, top to bottom.
QStringList IncludedNames(const QTableWidget* grid, int includeColumn, int nameColumn);
void SetAllIncluded(QTableWidget* grid, int includeColumn, bool included);
