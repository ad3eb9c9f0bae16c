#pragma once
// The "Presentation" group of the workbook target pages: six check boxes
// ("chkTypedCells", "chkHeaderStyle", "chkFreezeHeader", "chkAutoFilter",
// "chkColumnWidths", "chkLongNumbersAsText") for the presentation switches of
// the workbook destination. The page makes them (AddPresentationBox); the
// page's package finds them (Find) and its controller shows and reads the
// option model's switches through them.
#include "sink/workbook_presentation.h"

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QWidget;

// Adds the group box with its check boxes to layout, checked as a new session
// starts (TWorkbookPresentation::NewSessionDefaults).
QGroupBox* AddPresentationBox(QWidget* page, QBoxLayout* layout);

struct TPresentationChecks {
  QCheckBox* TypedCells = nullptr;
  QCheckBox* HeaderStyle = nullptr;
  QCheckBox* FreezeHeader = nullptr;
  QCheckBox* AutoFilter = nullptr;
  QCheckBox* ColumnWidths = nullptr;
  QCheckBox* LongNumbersAsText = nullptr;

  // The six check boxes of owner; all stay null on a page without the group.
  void Find(QWidget* owner);
  bool Present() const { return TypedCells != nullptr; }
  void Show(const TWorkbookPresentation& presentation) const;
  TWorkbookPresentation Read() const;
};
