#pragma once
// "Select All" and "Select None" under a grid with "Include" check boxes
// (btnSelectAll, btnSelectNone), left-aligned, added to the page's layout.
class QBoxLayout;
class QPushButton;
class QWidget;

struct TSelectButtons {
  QPushButton* SelectAll;
  QPushButton* SelectNone;
};

TSelectButtons AddSelectButtons(QWidget* page, QBoxLayout* layout);
