/*
 * Builds the item map page: a heading whose mnemonic moves focus to a six-column, read-only grid
 * with one row selected at a time, and the shared Select All and Select None buttons below it. The
 * last two columns start hidden, and the last column stretches to fill the width.
 */
#include "ui/pages/item_map_dlg.h"
#include "ui/pages/include_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TItemMapDlg::TItemMapDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName(QStringLiteral("ItemMapDlg"));
  QVBoxLayout* work = WorkLayout();
  auto* heading =
      static_cast<QLabel*>(NewHeading(QStringLiteral("&Items"), QStringLiteral("lblItems")));
  work->addWidget(heading);

  grdTables = new QTableWidget(0, 6, this);
  grdTables->setObjectName(QStringLiteral("grdTables"));
  grdTables->setHorizontalHeaderLabels(
      {QStringLiteral("Include"), QStringLiteral("Source Item"), QStringLiteral("Destination Item"),
       QStringLiteral("Fields"), QStringLiteral("Result"), QStringLiteral("Rows")});
  grdTables->verticalHeader()->hide();
  // Row height follows the font, so a 13-pixel font height gives 21-pixel rows; with the row
  // header hidden, the rows carry no numbers.
  grdTables->verticalHeader()->setDefaultSectionSize(grdTables->fontMetrics().height() + 8);
  grdTables->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTables->setSelectionMode(QAbstractItemView::SingleSelection);
  grdTables->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves focus out of the grid to the next control instead of stepping between cells.
  grdTables->setTabKeyNavigation(false);
  heading->setBuddy(grdTables);
  grdTables->setColumnWidth(0, 56);
  grdTables->setColumnWidth(1, 180);
  grdTables->setColumnWidth(2, 160);
  grdTables->setColumnWidth(3, 60);
  grdTables->setColumnWidth(4, 70);
  grdTables->setColumnWidth(5, 70);
  grdTables->horizontalHeader()->setStretchLastSection(true);
  // Columns 4 and 5 start hidden; the widths set above still apply when they are shown.
  grdTables->setColumnHidden(4, true);
  grdTables->setColumnHidden(5, true);
  work->addWidget(grdTables, 1);

  // The grid gets stretch 1 above, so it takes the spare height and the buttons stay at their
  // natural height under it.
  const TSelectButtons select = AddSelectButtons(this, work);
  btnSelectAll = select.SelectAll;
  btnSelectNone = select.SelectNone;
}
