/*
 * Builds and reads the "Include" check-box column of name grids. NewIncludeItem makes a ticked,
 * user-checkable cell; CheckIncludedNames and SetAllIncluded set the ticks row by row;
 * IncludedNames reads the ticked names back in row order. A row missing its check cell or its name
 * cell is passed over and never raises an error.
 */
#include "ui/pages/include_grid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

TSelectButtons AddSelectButtons(QWidget* page, QBoxLayout* layout) {
  auto* buttons = new QHBoxLayout();
  auto* all = new QPushButton(QStringLiteral("Select &All"), page);
  all->setObjectName(QStringLiteral("btnSelectAll"));
  // With auto-default off, a button that takes focus does not become the dialog's default, so
  // Enter elsewhere on the page does not press it.
  all->setAutoDefault(false);
  auto* none = new QPushButton(QStringLiteral("Select N&one"), page);
  none->setObjectName(QStringLiteral("btnSelectNone"));
  none->setAutoDefault(false);
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return {all, none};
}

void CheckIncludedNames(QTableWidget* grid, int includeColumn, int nameColumn,
                        const QStringList& names, Qt::CaseSensitivity sensitivity) {
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QTableWidgetItem* name = grid->item(row, nameColumn);
    // A row with no name cell counts as unlisted and is unticked. With Qt::CaseInsensitive, the
    // name "ORDERS" ticks a row named "orders".
    const bool included = name && names.contains(name->text(), sensitivity);
    if (QTableWidgetItem* include = grid->item(row, includeColumn))
      include->setCheckState(included ? Qt::Checked : Qt::Unchecked);
  }
}

QStringList IncludedNames(const QTableWidget* grid, int includeColumn, int nameColumn) {
  QStringList names;
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QTableWidgetItem* include = grid->item(row, includeColumn);
    const QTableWidgetItem* name = grid->item(row, nameColumn);
    if (include && name && include->checkState() == Qt::Checked) names.append(name->text());
  }
  return names;
}

void SetAllIncluded(QTableWidget* grid, int includeColumn, bool included) {
  for (int row = 0; row < grid->rowCount(); ++row)
    if (QTableWidgetItem* include = grid->item(row, includeColumn))
      include->setCheckState(included ? Qt::Checked : Qt::Unchecked);
}

QTableWidgetItem* NewIncludeItem() {
  auto* include = new QTableWidgetItem();
  // Without ItemIsEditable the cell can only be ticked or unticked, never typed into.
  include->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  include->setCheckState(Qt::Checked);
  return include;
}
