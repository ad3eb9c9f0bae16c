#include "ui/pages/presentation_checks.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

#include "ui/framework/part_package.h"

namespace {

struct TCheck {
  const char* Name;
  const char* Caption;
  QCheckBox* TPresentationChecks::*Box;
  bool TWorkbookPresentation::*Switch;
};

const TCheck kChecks[] = {
    {"chkTypedCells", "Typed cells (dates, times, booleans)", &TPresentationChecks::TypedCells,
     &TWorkbookPresentation::TypedCells},
    {"chkHeaderStyle", "Bold header row", &TPresentationChecks::HeaderStyle,
     &TWorkbookPresentation::HeaderStyle},
    {"chkFreezeHeader", "Freeze header row", &TPresentationChecks::FreezeHeader,
     &TWorkbookPresentation::FreezeHeader},
    {"chkAutoFilter", "Autofilter", &TPresentationChecks::AutoFilter,
     &TWorkbookPresentation::AutoFilter},
    {"chkColumnWidths", "Fit column widths", &TPresentationChecks::ColumnWidths,
     &TWorkbookPresentation::ColumnWidths},
    {"chkLongNumbersAsText", "Long numbers as text", &TPresentationChecks::LongNumbersAsText,
     &TWorkbookPresentation::LongNumbersAsText},
};

}  // namespace

QGroupBox* AddPresentationBox(QWidget* page, QBoxLayout* layout) {
  auto* box = new QGroupBox(QStringLiteral("Presentation"), page);
  box->setObjectName(QStringLiteral("gbPresentation"));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(4);
  // Two rows of three, read across.
  for (int i = 0; i < int(std::size(kChecks)); ++i) {
    auto* check = new QCheckBox(QLatin1String(kChecks[i].Caption), box);
    check->setObjectName(QLatin1String(kChecks[i].Name));
    grid->addWidget(check, i / 3, i % 3);
  }
  grid->setColumnStretch(3, 1);
  layout->addWidget(box);
  return box;
}

void TPresentationChecks::Find(QWidget* owner) {
  if (!FindComponent(owner, QLatin1String(kChecks[0].Name))) return;
  for (const TCheck& check : kChecks)
    this->*check.Box = FindControl<QCheckBox>(owner, QLatin1String(check.Name));
}

void TPresentationChecks::Show(const TWorkbookPresentation& presentation) const {
  if (!Present()) return;
  for (const TCheck& check : kChecks) (this->*check.Box)->setChecked(presentation.*check.Switch);
}

TWorkbookPresentation TPresentationChecks::Read() const {
  TWorkbookPresentation presentation;
  if (!Present()) return presentation;
  for (const TCheck& check : kChecks) presentation.*check.Switch = (this->*check.Box)->isChecked();
  return presentation;
}
