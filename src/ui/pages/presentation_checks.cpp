/*
 * Ties the six workbook presentation switches to check boxes through one table, kChecks. Each
 * entry pairs an object name, caption and tooltip with a pointer to a TPresentationChecks field
 * and one to a TWorkbookPresentation flag. AddPresentationBox creates the boxes from the table.
 * Find later looks them up by name on a page and stores them through the field pointers, and Show
 * and Read copy flags in and out through the same pairs. All four walk the one table, so a new
 * switch needs one new entry plus the two members it points to.
 */
#include "ui/pages/presentation_checks.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

#include "ui/framework/part_package.h"

namespace {

// Box and Switch are pointers to members, so one loop can reach any field of a TPresentationChecks
// and any flag of a TWorkbookPresentation.
struct TCheck {
  const char* Name;
  const char* Caption;
  const char* Hint;
  QCheckBox* TPresentationChecks::*Box;
  bool TWorkbookPresentation::*Switch;
};

// The table order is the grid order: entries 0 to 2 fill the first row and entries 3 to 5 the
// second, and Find probes entry 0 first.
const TCheck kChecks[] = {
    {"chkTypedCells", "Typed &cells", "Dates, times and booleans as such, not as text",
     &TPresentationChecks::TypedCells, &TWorkbookPresentation::TypedCells},
    {"chkHeaderStyle", "Bold &header row",
     "The header row bold, with a light fill and a bottom line", &TPresentationChecks::HeaderStyle,
     &TWorkbookPresentation::HeaderStyle},
    {"chkFreezeHeader", "Free&ze header row", "The header row stays in view while scrolling",
     &TPresentationChecks::FreezeHeader, &TWorkbookPresentation::FreezeHeader},
    {"chkAutoFilter", "Autof&ilter", "A filter over the written rows",
     &TPresentationChecks::AutoFilter, &TWorkbookPresentation::AutoFilter},
    {"chkColumnWidths", "Fit col&umn widths",
     "Each column as wide as its longest text (at most 60 characters)",
     &TPresentationChecks::ColumnWidths, &TWorkbookPresentation::ColumnWidths},
    {"chkLongNumbersAsText", "Lon&g numbers as text",
     "Whole numbers of more than 15 digits kept as text, so no digit is lost",
     &TPresentationChecks::LongNumbersAsText, &TWorkbookPresentation::LongNumbersAsText},
};

}  // namespace

QGroupBox* AddPresentationBox(QWidget* page, QBoxLayout* layout) {
  auto* box = new QGroupBox(QStringLiteral("&Presentation"), page);
  box->setObjectName(QStringLiteral("gbPresentation"));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(2);
  grid->setContentsMargins(8, 4, 8, 4);
  // Two rows of three, read across; checked as a new session starts (a loaded
  // session shows its own).
  const TWorkbookPresentation fresh = TWorkbookPresentation::NewSessionDefaults();
  for (int i = 0; i < int(std::size(kChecks)); ++i) {
    auto* check = new QCheckBox(QLatin1String(kChecks[i].Caption), box);
    // Each box starts from the new-session defaults; a loaded session overwrites them later
    // through Show.
    check->setChecked(fresh.*kChecks[i].Switch);
    check->setObjectName(QLatin1String(kChecks[i].Name));
    check->setToolTip(QLatin1String(kChecks[i].Hint));
    // i / 3 and i % 3 place the boxes across the rows: entry 4 goes to row 1, column 1.
    grid->addWidget(check, i / 3, i % 3);
  }
  layout->addWidget(box);
  return box;
}

void TPresentationChecks::Find(QWidget* owner) {
  // Only the first name is probed. If it is missing, the page has no group and every field stays
  // null, which Present() reports; if it exists, all six boxes are looked up.
  if (!FindComponent(owner, QLatin1String(kChecks[0].Name))) return;
  for (const TCheck& check : kChecks)
    this->*check.Box = FindControl<QCheckBox>(owner, QLatin1String(check.Name));
}

void TPresentationChecks::Show(const TWorkbookPresentation& presentation) const {
  // Present() checks only TypedCells, so it relies on Find having set all six fields together.
  if (!Present()) return;
  for (const TCheck& check : kChecks) (this->*check.Box)->setChecked(presentation.*check.Switch);
}

TWorkbookPresentation TPresentationChecks::Read() const {
  TWorkbookPresentation presentation;
  // Without the group, the default-constructed presentation is returned as it is.
  if (!Present()) return presentation;
  for (const TCheck& check : kChecks) presentation.*check.Switch = (this->*check.Box)->isChecked();
  return presentation;
}
