// The controller/view framework on real widgets: event properties switched off
// and restored by name, load/save/validation order, the error chains, the
// lookup of controls by name.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "engine/models/data_convert_model.h"
#include "log_capture.h"
#include "qt_test_support.h"
#include "ui/framework/data_convert_controller.h"
#include "ui/framework/data_convert_view.h"
#include "ui/framework/part_package.h"

namespace {

// A model that counts its refreshes.
class TCountingModel : public TDataConvertModel {
 public:
  // Storing and loading are no-ops, so whatever the tests observe comes only from Text and
  // Refreshes.
  void SaveToIni(TIniFile&, const QString&) override {}
  void LoadFromIni(const TIniFile&, const QString&) override {}
  bool SameAs(const TDataConvertModel&) const override { return false; }
  // Counts calls so a test can tell whether a view change reached Refresh.
  void Refresh() override { ++Refreshes; }
  QString Text;
  int Refreshes = 0;
};

// A parent widget with a line edit and a check box; their object names are the ones that
// FindControl, the view's event keys and the error messages use, and Qt's parent ownership frees
// both with owner.
struct TPage {
  TPage() {
    owner.setObjectName("TestPage");
    edit = new QLineEdit(&owner);
    edit->setObjectName("edtName");
    check = new QCheckBox(&owner);
    check->setObjectName("chkFlag");
  }
  QWidget owner;
  QLineEdit* edit;
  QCheckBox* check;
};

class TEditPackage : public TPartUIPackage {
 public:
  // This must run before InitUI: CreateView and the load and save paths read edtName, which stays
  // null until a line edit named edtName is found under owner.
  void FindControls(QWidget* owner) override { edtName = FindControl<QLineEdit>(owner, "edtName"); }
  QLineEdit* edtName = nullptr;
};

class TEditView : public TDataConvertView {
 public:
  explicit TEditView(QLineEdit* edit) {
    // The edit's OnChange goes to DoChange; the typing test shows that this path saves into the
    // model, refreshes it and notifies the controller's listener.
    BindEvent(edit, "OnChange", [this](QObject* sender) { DoChange(sender); });
  }
};

// Edits TCountingModel::Text in one line edit; records what it did.
class TEditController : public TDataConvertController {
 public:
  // The journal is borrowed and must outlive the controller; every step appends "<verb> <Name>" so
  // tests can compare call order.
  TEditController(QString name, QStringList* journal) : Name(std::move(name)), Journal(journal) {}
  void CreateView() override {
    // The cast is unchecked, so InitUI must be given a TEditPackage.
    FView = std::make_unique<TEditView>(static_cast<TEditPackage*>(FUIPackage)->edtName);
  }
  void LoadOptions() override {
    Journal->append("load " + Name);
    // The throw comes before anything is written, and the error-chain test uses it.
    if (FailLoad) throw Exception("disk gone");
    // A controller that never got InitUI has no view, so it only journals.
    if (!FView) return;
    // The value held in off keeps the view's events off until the method returns, so the setText
    // below neither saves back nor refreshes nor notifies; the load test sees 0 changes and 0
    // refreshes.
    auto off = EventsOff();
    static_cast<TEditPackage*>(FUIPackage)->edtName->setText(Model()->Text);
  }
  void SaveOptions() override {
    Journal->append("save " + Name);
    if (FView) Model()->Text = static_cast<TEditPackage*>(FUIPackage)->edtName->text();
  }
  bool DoValidate() override {
    Journal->append("validate " + Name);
    return Valid;
  }
  // The cast is unchecked: SetOptions must have been given a TCountingModel.
  TCountingModel* Model() const { return static_cast<TCountingModel*>(FOptions); }
  // Children are not owned; in the tests they are stack objects that outlive the parent's use.
  void Add(TDataConvertController* child) { AddSubController(child); }

  QString Name;
  QStringList* Journal;
  bool Valid = true;
  bool FailLoad = false;
};

class TComposite : public TEditController {
 public:
  using TEditController::TEditController;
  // Passes the parent's package to every child; without such an override, InitUI on a controller
  // that has children fails (see the composite test below).
  void InitUIForSubControllers() override {
    for (TDataConvertController* child : FSubControllers) child->InitUI(FUIPackage);
  }
};

}  // namespace

TEST(DataConvertView, DisablingTwiceAndEnablingOnceRestoresTheOriginalHandlers) {
  TPage page;
  TDataConvertView view;
  int edits = 0;
  int clicks = 0;
  SetControlEvent(page.edit, "OnChange", [&](QObject*) { ++edits; });
  SetControlEvent(page.check, "OnClick", [&](QObject*) { ++clicks; });
  view.RegisterEvent(page.edit, "OnChange");
  view.RegisterEvent(page.check, "OnClick");
  // Keys are "objectName.event", in the order the events were registered.
  EXPECT_EQ(view.EventKeys(), (QStringList{"edtName.OnChange", "chkFlag.OnClick"}));

  // Only the registered events go quiet: other receivers of the control still hear it.
  int texts = 0;
  // A plain signal connection the view does not know about; it must keep firing while the view's
  // events are off.
  QObject::connect(page.edit, &QLineEdit::textChanged, [&] { ++texts; });

  view.DisableEvents();
  // Disabling does not nest: after two calls, a single EnableEvents below still brings back both
  // original handlers.
  view.DisableEvents();
  EXPECT_TRUE(view.EventsDisabled());
  page.edit->setText("quiet");
  page.check->click();
  EXPECT_EQ(edits + clicks, 0);
  EXPECT_EQ(texts, 1);
  // Disabling clears the control's event property itself rather than wrapping it.
  EXPECT_FALSE(GetControlEvent(page.edit, "OnChange"));

  view.EnableEvents();
  EXPECT_FALSE(view.EventsDisabled());
  page.edit->setText("heard");
  page.check->click();
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(clicks, 1);

  // A check box has no OnChange event, so setting one fails with a message naming the control.
  EXPECT_EQ(testsupport::FailureOf([&] { SetControlEvent(page.check, "OnChange", {}); }),
            "Control 'chkFlag' has no event 'OnChange'");
}

TEST(DataConvertView, AControlFreedWhileEventsAreOffIsLeftAloneWhenTheyComeBack) {
  TPage page;
  TDataConvertView view;
  auto* gone = new QLineEdit(&page.owner);
  gone->setObjectName("edtGone");
  int edits = 0;
  SetControlEvent(gone, "OnChange", [&](QObject*) { ++edits; });
  SetControlEvent(page.edit, "OnChange", [&](QObject*) { ++edits; });
  view.RegisterEvent(gone, "OnChange");
  view.RegisterEvent(page.edit, "OnChange");
  view.DisableEvents();
  // The control is destroyed while its handler is parked; EnableEvents must skip it and still
  // restore page.edit, whose handler gives the single edit counted below.
  delete gone;
  view.EnableEvents();
  page.edit->setText("heard");
  EXPECT_EQ(edits, 1);
}

TEST(DataConvertController, LoadingWritesWithoutNotificationsAndTypingNotifiesAfterwards) {
  TPage page;
  TEditPackage package;
  package.FindControls(&page.owner);
  QStringList journal;
  TEditController controller("one", &journal);
  TCountingModel model;
  model.Text = "from the session";
  controller.SetOptions(&model);
  int changes = 0;
  controller.SetOnChange([&](QObject*) { ++changes; });
  controller.InitUI(&package);

  // Loading goes through LoadOptions, which writes the model's text into the edit with events off.
  controller.LoadSessionOptions();
  EXPECT_EQ(page.edit->text(), "from the session");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(model.Refreshes, 0);

  page.edit->setText("typed");  // the handler is back: save, refresh, notify
  EXPECT_EQ(model.Text, "typed");
  EXPECT_EQ(model.Refreshes, 1);
  EXPECT_EQ(changes, 1);

  // Without a listener the view's change saves but neither refreshes nor notifies.
  controller.SetOnChange({});
  page.edit->setText("again");
  EXPECT_EQ(model.Text, "again");
  EXPECT_EQ(model.Refreshes, 1);
}

// The journal checks below pin the call order: load runs the parent first and then the children in
// Add order, while save runs the children first and the parent last.
TEST(DataConvertController, OrderOfLoadSaveAndValidationAndTheErrorChains) {
  QStringList journal;
  TCountingModel model;
  TComposite parent("parent", &journal);
  TEditController first("first", &journal);
  TEditController second("second", &journal);
  TEditController third("third", &journal);
  for (TEditController* c : {static_cast<TEditController*>(&parent), &first, &second, &third})
    c->SetOptions(&model);
  parent.Add(&first);
  parent.Add(&second);
  parent.Add(&third);

  parent.LoadSessionOptions();
  parent.SaveSessionOptions();
  EXPECT_EQ(journal, (QStringList{"load parent", "load first", "load second", "load third",
                                  "save first", "save second", "save third", "save parent"}));

  journal.clear();
  second.Valid = false;
  // Validation stops at the first false result, so third is never asked.
  EXPECT_FALSE(parent.Validate());
  EXPECT_EQ(journal, (QStringList{"validate parent", "validate first", "validate second"}));

  // A child's change saves the parent and bubbles up.
  journal.clear();
  int changes = 0;
  parent.SetOnChange([&](QObject*) { ++changes; });
  // first has no listener of its own; the change still saves first, then the parent, and reaches
  // the parent's listener once.
  first.ViewChanged(nullptr);
  EXPECT_EQ(journal, (QStringList{"save first", "save parent"}));
  EXPECT_EQ(changes, 1);

  testsupport::TLogCapture log;
  second.FailLoad = true;
  // The child's exception is logged under its own class and message, and then the parent logs and
  // raises its own message; logged class names are the dynamic ones (TComposite, not
  // TEditController).
  EXPECT_EQ(testsupport::FailureOf([&] { parent.LoadSessionOptions(); }), "Can not load session");
  EXPECT_EQ(log.Errors(),
            (QStringList{"Class: TEditController.LoadSessionOptions, disk gone",
                         "Class: TComposite.LoadSessionOptions, Can not load session"}));
}

// A plain TEditController with a child lacks the override that passes the UI on, so InitUI
// refuses, naming the dynamic class.
TEST(DataConvertController, ACompositeMustPassTheUIToItsChildren) {
  QStringList journal;
  TEditController parent("parent", &journal);
  TEditController child("child", &journal);
  parent.Add(&child);
  TPage page;
  TEditPackage package;
  package.FindControls(&page.owner);
  EXPECT_EQ(testsupport::FailureOf([&] { parent.InitUI(&package); }),
            "Should inherited InitUIForSubControllers for TEditController");
}

TEST(UIPackage, ControlsAreFoundByNameAndClass) {
  TPage page;
  EXPECT_EQ(FindControl<QLineEdit>(&page.owner, "edtName"), page.edit);
  EXPECT_EQ(testsupport::FailureOf([&] { FindControl<QLineEdit>(&page.owner, "edtMissing"); }),
            "Can not find 'edtMissing' in 'TestPage'");
  // The name matches but the class does not, which gives a different message than a missing name.
  EXPECT_EQ(testsupport::FailureOf([&] { FindControl<QLabel>(&page.owner, "edtName"); }),
            "Invalid class typecast");
  TCountingModel model;
  TDataConvertModel* base = &model;
  // The message combines the given static name, the target class and the object's real class.
  EXPECT_EQ(testsupport::FailureOf([&] {
              CheckedDowncast<TEditController>(static_cast<TObject*>(base), "TDataConvertModel");
            }),
            "Cast Error: TDataConvertModel to TEditController, Real type: TCountingModel");
}
