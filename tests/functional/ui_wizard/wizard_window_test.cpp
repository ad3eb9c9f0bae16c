// The wizard's one window: every page in it, at least 624 × 442, resized by
// the user and kept at that size from page to page and from one wizard to
// the next (through the program's settings), and every page laid out without
// an overlap or a cut control at the smallest size and at a large one.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <functional>

#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/pages/open_table_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/save_excel_set_enhance_dlg.h"
#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/pages/simple_summary_dlg.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/step_panel.h"
#include "ui/wizard/wizard_window.h"
#include "wizard_support.h"

using uitest::Click;
using uitest::Later;

namespace {

const QSize kSmallest(624, 442);
const QSize kLarge(1200, 800);

std::unique_ptr<TConvertWizard> NewWizard(uitest::TBench& bench, const QString& convertType,
                                          std::unique_ptr<TConvertTypeOptions>& type) {
  type = TConvertTypeOptions::CreateForConvertType(convertType);
  return TakeAs<TConvertWizard>(bench.SessionFactory().NewWizard(*type), "TObject");
}

QString Name(const QWidget* widget) {
  const QString name = widget->objectName();
  return QString::fromLatin1(widget->metaObject()->className()) +
         (name.isEmpty() ? QString() : " " + name);
}

// Controls drawn as one piece: their parts are theirs to place.
bool IsOnePiece(const QWidget* widget) {
  return qobject_cast<const QAbstractScrollArea*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QLineEdit*>(widget) || qobject_cast<const TWizardStepPanel*>(widget);
}

// What is wrong with the page as laid out now: a control outside its
// container, smaller than it needs to show itself (its text cut), or over
// another control of its container.
QStringList LayoutFaults(QWidget* page) {
  QStringList faults;
  std::function<void(QWidget*)> visit = [&](QWidget* container) {
    QList<QWidget*> shown;
    for (QObject* child : container->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (widget && !widget->isWindow() && widget->isVisibleTo(page)) shown << widget;
    }
    for (int i = 0; i < shown.size(); ++i) {
      QWidget* widget = shown[i];
      if (!container->rect().contains(widget->geometry()))
        faults << Name(widget) + " is cut by the edge of " + Name(container);
      const QSize need = widget->minimumSizeHint().expandedTo(widget->minimumSize());
      if (widget->width() < need.width() || widget->height() < need.height())
        faults << QString("%1 is %2x%3, needs %4x%5")
                      .arg(Name(widget))
                      .arg(widget->width())
                      .arg(widget->height())
                      .arg(need.width())
                      .arg(need.height());
      for (int j = i + 1; j < shown.size(); ++j)
        if (widget->geometry().intersects(shown[j]->geometry()))
          faults << Name(widget) + " overlaps " + Name(shown[j]);
      if (!IsOnePiece(widget)) visit(widget);
    }
  };
  visit(page);
  return faults;
}

}  // namespace

// A resize survives the move to the next page; the window cannot be made
// smaller than designed; the next wizard, of another kind, opens where and as
// large as the last one was left.
TEST(WizardWindow, OneResizableWindowKeepsItsSizeAcrossPagesAndRuns) {
  uitest::TBench bench;
  std::unique_ptr<TConvertTypeOptions> type;
  auto table = NewWizard(bench, "TableToExcel", type);
  auto* first = dynamic_cast<T1To1Wizard*>(table.get());
  ASSERT_NE(first, nullptr);
  TWizardWindow* window = first->Window();
  for (TWizardDlg* page : first->Pages()) EXPECT_EQ(page->window(), window);
  EXPECT_EQ(window->minimumSize(), kSmallest);
  auto* source = qobject_cast<TOpenTableDlg*>(first->SourcePage());
  auto* target = qobject_cast<TSaveExcelDlg*>(first->DestPage());
  ASSERT_TRUE(source && target);

  // Within the offscreen screen (800 × 600): a remembered place off the screen
  // would be moved onto it.
  const QRect chosen(QPoint(30, 20), QSize(720, 540));
  int mapAtSmallest = 0;
  int mapAtChosen = 0;
  bool checked = false;
  Later([&] {
    EXPECT_EQ(window->size(), kSmallest);  // a new user's first wizard
    EXPECT_EQ(window->windowTitle(), "Source");
    EXPECT_EQ(source->size(), kSmallest);
    EXPECT_EQ(source->StepPanel()->width(), 137);
    window->resize(500, 300);
    EXPECT_EQ(window->size(), kSmallest);

    source->cbbSourceTable->setCurrentIndex(source->cbbSourceTable->findText("customers"));
    Click(source->NextButton());
    Later([&] {
      ASSERT_EQ(first->CurrentPage(), target);
      mapAtSmallest = target->grdFields->height();
      window->setGeometry(chosen);
      Click(target->BackButton());
      Later([&] {
        EXPECT_EQ(first->CurrentPage(), source);
        Click(source->NextButton());
        Later([&] {
          EXPECT_EQ(first->CurrentPage(), target);
          EXPECT_EQ(window->windowTitle(), "Target");
          EXPECT_EQ(window->geometry(), chosen);
          EXPECT_EQ(target->size(), chosen.size());
          mapAtChosen = target->grdFields->height();
          Click(target->CancelButton());
          checked = true;
        });
      });
    });
  });
  first->ShowFirstPage();
  ASSERT_TRUE(checked);
  EXPECT_FALSE(window->isVisible());
  // The column map takes the height the window gained.
  EXPECT_EQ(mapAtChosen - mapAtSmallest, chosen.height() - kSmallest.height());
  EXPECT_FALSE(TWizardWindow::RememberedGeometry().isEmpty());
  table.reset();

  std::unique_ptr<TConvertTypeOptions> setType;
  auto set = NewWizard(bench, "TableSetToExcelSet", setType);
  QRect opened;
  Later([&] {
    opened = set->Window()->geometry();
    set->Window()->close();
  });
  set->ShowFirstPage();
  EXPECT_EQ(opened, chosen);
}

// Every page of every wizard at the smallest and at a large size: nothing
// overlaps, nothing is cut, and the page needs no more than the smallest
// window gives it.
TEST(WizardWindow, NoControlOverlapsOrIsCutAtEitherSize) {
  uitest::TBench bench;
  for (const char* kind :
       {"TableToExcel", "QueryToExcel", "TableSetToExcel", "TableSetToExcelSet"}) {
    std::unique_ptr<TConvertTypeOptions> type;
    auto wizard = NewWizard(bench, kind, type);
    TWizardWindow* window = wizard->Window();
    window->show();
    // The optional controls shown: the set page's column map, the rows to convert.
    if (auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(wizard->DestPage()))
      target->cbMapColumns->setChecked(true);
    if (auto* summary = qobject_cast<TSimpleSummaryDlg*>(wizard->SummaryPage()))
      summary->cbbConvertRows->setCurrentIndex(1);
    for (TWizardDlg* page : wizard->Pages()) {
      window->ShowPage(page);
      SCOPED_TRACE(std::string(kind) + " " + page->metaObject()->className());
      const QSize need = page->minimumSizeHint();
      EXPECT_LE(need.width(), kSmallest.width());
      EXPECT_LE(need.height(), kSmallest.height());
      for (const QSize& size : {kSmallest, kLarge}) {
        window->resize(size);
        QApplication::processEvents();
        ASSERT_EQ(page->size(), size);
        const QStringList faults = LayoutFaults(page);
        EXPECT_TRUE(faults.isEmpty()) << size.width() << "x" << size.height() << ":\n"
                                      << faults.join("\n").toStdString();
      }
    }
    window->hide();
  }
}
