/*
 * Builds the Select All and Select None buttons in a horizontal row appended to the page layout,
 * with a stretch after them, and returns both.
 */
#include "ui/pages/select_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

TSelectButtons AddSelectButtons(QWidget* page, QBoxLayout* layout) {
  auto* buttons = new QHBoxLayout();
  auto* all = new QPushButton(QStringLiteral("Select All"), page);
  all->setObjectName(QStringLiteral("btnSelectAll"));
  // With auto-default off, a focused button is not pressed by Enter on the page.
  all->setAutoDefault(false);
  auto* none = new QPushButton(QStringLiteral("Select None"), page);
  none->setObjectName(QStringLiteral("btnSelectNone"));
  none->setAutoDefault(false);
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return {all, none};
}
