// The page sequence of the set exports, with stand-ins for the set pages and
// their parts (the Open Source table list, the set target and the Map page)
// where the program has none registered yet: the wizard engine's shape rules,
// step lists and navigation of the N-to-N wizard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include "base/rtti_util.h"
#include "db/schema_choice_options.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/factory/session_class_constructors.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/source_set_options.h"
#include "engine/session/convert_session.h"
#include "ui/framework/part_controllers.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/pages/output_dlg.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/step_panel.h"
#include "wizard_support.h"

using uitest::Click;
using uitest::Later;

namespace {

// The Open Source page's part: chooses two tables when its options are saved.
class TChoosingController : public TDataConvertController {
 public:
  void SaveOptions() override {
    if (auto* choice = dynamic_cast<TSchemaChoiceOptions*>(FOptions))
      choice->ItemsOptions().SetItems({"orders_2023", "orders_2024"});
  }
};

class TCountingItemMapController : public TItemMapController {
 public:
  bool DoValidate() override {
    ++Validations;
    return true;
  }
  static inline int Validations = 0;
};

TWizardDlg* NewPage(const QString& name, QObject* owner, const QStringList& grids = {},
                    const QStringList& buttons = {}, const QStringList& checks = {}) {
  auto* page = new TWizardDlg(qobject_cast<QWidget*>(owner));
  page->setObjectName(name);
  for (const QString& grid : grids) (new QTableWidget(page))->setObjectName(grid);
  for (const QString& button : buttons) (new QPushButton(page))->setObjectName(button);
  for (const QString& check : checks) (new QCheckBox(page))->setObjectName(check);
  return page;
}

// True when the stand-ins were registered; false when the program has the real pages.
bool RegisterStandIns() {
  if (TRttiUtil::IsClassKnown("USelectSourceDBSchemaDlg.TSelectSourceDBSchemaDlg")) return false;
  TRttiUtil::KeepComponentClass(
      "USelectSourceDBSchemaDlg.TSelectSourceDBSchemaDlg",
      [](QObject* owner) -> QObject* { return NewPage("SelectSourceDBSchemaDlg", owner); });
  TRttiUtil::KeepComponentClass(
      "USaveExcelSetEnhanceDlg.TSaveExcelSetEnhanceDlg", [](QObject* owner) -> QObject* {
        return NewPage("SaveExcelSetEnhanceDlg", owner, {"grdFields"},
                       {"btnSelectAll", "btnSelectNone"}, {"cbMapColumns"});
      });
  TRttiUtil::KeepComponentClass("UItemMapDlg.TItemMapDlg", [](QObject* owner) -> QObject* {
    return NewPage("ItemMapDlg", owner, {"grdTables"});
  });
  TRttiUtil::KeepClass<TPartUIPackage>("USchemaChoiceUIPackage.TSchemaChoiceUIPackage");
  TRttiUtil::KeepClass<TChoosingController>("USchemaChoiceController.TSchemaChoiceController");
  TRttiUtil::KeepClass<TPartUIPackage>(
      "UExcelDestSetContainUIPackage.TExcelDestSetContainUIPackage");
  TRttiUtil::KeepClass<TNullController>(
      "UExcelDestSetContainController.TExcelDestSetContainController");
  TSessionClassConstructors::Register("TItemMapUIPackage", [](const TConstructorArguments&) {
    return std::unique_ptr<TObject>(new TPartUIPackage());
  });
  TSessionClassConstructors::Register("TNToNItemMapController", [](const TConstructorArguments&) {
    return std::unique_ptr<TObject>(new TCountingItemMapController());
  });
  return true;
}

QStringList Steps(TWizardDlg* page) {
  QStringList steps;
  for (int i = 0; i < page->StepPanel()->StepCount(); ++i)
    steps << page->StepPanel()->StepName(i) + "=" + page->StepPanel()->StepComment(i);
  return steps;
}

}  // namespace

TEST(SetWizard, TheAllTablesWizardGoesFromTheTargetToTheMapPage) {
  if (!RegisterStandIns())
    GTEST_SKIP() << "the set pages are registered; their own tests drive them";
  uitest::TBench bench;
  auto type = TConvertTypeOptions::CreateForConvertType("TableSetToExcelSet");
  auto wizard = TakeAs<TNToNWizard>(bench.SessionFactory().NewWizard(*type), "TObject");
  TWizardDlg* source = wizard->SourceSetPage();
  TWizardDlg* target = wizard->DestPage();
  TWizardDlg* map = wizard->ItemMapPage();
  ASSERT_EQ(wizard->Pages().size(), 5);
  EXPECT_EQ(Steps(map), (QStringList{"Open Source=Open Source Set", "Target=Set Target Set",
                                     "Map=Map Items", "Summary=Summary", "Convert=Convert Data"}));
  EXPECT_EQ(map->windowTitle(), "Map");
  EXPECT_TRUE(qobject_cast<TOutputAllDlg*>(wizard->ConvertPage()));
  EXPECT_EQ(wizard->ConvertPage()->ViewButton()->text(), "View Last");

  Later([&] {
    EXPECT_EQ(wizard->CurrentPage(), source);
    EXPECT_FALSE(source->BackButton()->isVisible());
    Click(source->NextButton());
    EXPECT_EQ(wizard->CurrentPage(), target);
    EXPECT_EQ(wizard->Session().SourceSet().ItemCount(), 2);  // the chosen tables were stored
    Click(target->NextButton());
    EXPECT_EQ(wizard->CurrentPage(), map);
    Click(map->BackButton());
    EXPECT_EQ(wizard->CurrentPage(), target);
    Click(target->NextButton());
    Click(map->NextButton());
    EXPECT_EQ(TCountingItemMapController::Validations, 1);
    EXPECT_EQ(wizard->CurrentPage(), wizard->SummaryPage());
    Click(wizard->SummaryPage()->CancelButton());
  });
  Later(
      [&] {
        if (wizard->IsRunning()) wizard->Pages().front()->close();
      },
      120000);
  wizard->ShowFirstPage();
  for (TWizardDlg* page : wizard->Pages()) EXPECT_FALSE(page->isVisible());
  EXPECT_TRUE(bench.Dialogs().Messages.isEmpty())
      << bench.Dialogs().Messages.join("; ").toStdString();
}
