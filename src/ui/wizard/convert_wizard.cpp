/*
 * Assembles a multi-page conversion wizard from factory-made dialogs and drives it through the
 * session's controllers. Construct adds the pages in order (source pages, destination, map page,
 * summary, convert), wires their Next, Back and Close handlers, then makes the UI package, binds
 * its parts to page controls, makes the session and last the view configuration whose controllers
 * every navigation handler uses. T1To1Wizard, TNTo1Wizard and TNToNWizard choose the source and
 * map pages, step captions and bindings. RunModal shows one page inside a local event loop that
 * CloseAll ends, and the global ConvertType points at this wizard's options from Construct until
 * destruction.
 */
#include "ui/wizard/convert_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QTableWidget>

#include "base/exception.h"
#include "base/rtti_util.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/factory/session_class_constructors.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/source_set_options.h"
#include "engine/session/convert_session.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "sink/session_presentation.h"
#include "ui/framework/convert_ui_package.h"
#include "ui/framework/set_controllers.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/view_configuration.h"
#include "ui/wizard/step_panel.h"
#include "ui/wizard/wizard_dlg.h"
#include "ui/wizard/wizard_window.h"

namespace {

// The page as the class the wizard expects; the cast error otherwise. The
// page's owner frees it either way.
template <class T>
T* PageAs(QObject* made) {
  // qobject_cast gives null both for a null object and for a QObject of another class, and both
  // cases throw.
  if (T* page = qobject_cast<T*>(made)) return page;
  // A null object leaves the actual class name empty in the message.
  const QString actual = made ? QString::fromLatin1(made->metaObject()->className()) : QString();
  throw Exception(CastErrorText(QStringLiteral("TComponent"),
                                QString::fromLatin1(T::staticMetaObject.className()), actual));
}

}  // namespace

TConvertWizard::TConvertWizard(TConvertTypeOptions& convertType)
    : FConvertTypeOptions(convertType), FWindow(std::make_unique<TWizardWindow>()) {}

TConvertWizard::~TConvertWizard() {
  // Controllers first, then the packages they used, then the pages with their
  // controls, then the session.
  FViewConfiguration.reset();
  FUIPackage.reset();
  FPages.clear();
  FWindow.reset();
  FSession.reset();
  // Cleared only while it still points here, so a wizard that set it later keeps its value.
  if (TConvertGlobalStore::ConvertType == &FConvertTypeOptions)
    TConvertGlobalStore::ConvertType = nullptr;
}

void TConvertWizard::Construct() {
  // Set before the factory makes anything, and left so until the destructor.
  TConvertGlobalStore::ConvertType = &FConvertTypeOptions;
  TConvertSessionObjectFactory& factory = UISessionObjectFactory();

  CreateSourcePages();
  const QString destType = FConvertTypeOptions.GetDestType();
  // A destination type whose name contains "Set" (case-sensitive) gets the "DestSet" page, any
  // other the "Dest" page.
  FDestPage = AddPage(destType,
                      IsSetKindName(destType) ? QStringLiteral("DestSet") : QStringLiteral("Dest"));
  CreateMapPage();
  // The summary and convert pages are cast to their concrete classes; if a cast throws, the page
  // is already in FPages and is freed with the wizard.
  FSummaryPage = PageAs<TSummaryDlg>(AddPage(destType, QStringLiteral("Summary")));
  FConvertPage =
      PageAs<TConvertDlg>(AddPage(FConvertTypeOptions.GetSourceType(), QStringLiteral("Convert")));

  FDestPage->OnNext = [this](TWizardDlg* sender) { DestNext(sender); };
  FSummaryPage->OnNext = [this](TWizardDlg* sender) { SummaryNext(sender); };
  // Runs after the last AddPage, so every page, the subclass's source and map pages included, gets
  // Back and Close; their Next handlers are set where they are created.
  for (const auto& page : FPages) {
    page->OnBack = [this](TWizardDlg* sender) { GoBack(sender); };
    page->OnClose = [this](TWizardDlg* sender) { CloseAll(sender); };
  }
  FConvertPage->OnStop = [this](TWizardDlg*) { Stop(); };
  FConvertPage->OnSaveSession = [this](TWizardDlg*) { SaveSession(); };
  FConvertPage->OnCloseQuery = [this](TWizardDlg*, bool& canClose) { CloseQuery(canClose); };
  FConvertPage->OnView = [this](TWizardDlg*) { ViewOutput(); };

  FUIPackage = TakeAs<TConvertUIPackage>(factory.NewConvertUIPackage(FConvertTypeOptions),
                                         QStringLiteral("TObject"));
  // ConfigUIPackage runs before BindPages; TNToNWizard's version only renames the convert page's
  // view button.
  ConfigUIPackage();
  BindPages();

  // The session is made after the pages are bound, and InitSession runs before the presentation
  // defaults are applied.
  FSession = factory.NewSession(FConvertTypeOptions);
  InitSession();
  // A session made here starts with the workbooks presented for use; a loaded
  // session brings its own switches.
  ChangeSessionPresentation(FSession->DestSet(), [](TWorkbookPresentation& presentation) {
    presentation = TWorkbookPresentation::NewSessionDefaults();
  });

  // Made last, since it needs both session and package; the navigation handlers dereference it, so
  // no page may move on before Construct returns.
  FViewConfiguration = std::make_unique<TConvertSessionViewConfiguration>(*FSession, *FUIPackage);

  SetStepCaptions();
  // Page i gets caption i as its title and as its current step. For TNToNWizard the pages source
  // set, destination set, item map, summary and convert meet "Open Source", "Target", "Map",
  // "Summary", "Convert"; a page past the captions gets an empty title from value().
  for (int i = 0; i < int(FPages.size()); ++i) {
    TWizardDlg* page = FPages[i].get();
    page->StepPanel()->SetSteps(FStepCaptions);
    page->StepPanel()->SetCurrentStep(i);
    page->setWindowTitle(FStepCaptions.value(i).first);
  }
}

bool TConvertWizard::IsSetKindName(const QString& kind) {
  return kind.contains(QStringLiteral("Set"));
}

TWizardDlg* TConvertWizard::AddPage(const QString& itemType, const QString& pageKind) {
  // Held in a unique_ptr while PageAs may throw, so a dialog of the wrong class is freed; released
  // only once the cast succeeded.
  std::unique_ptr<QObject> made(UISessionObjectFactory().NewDialog(itemType, pageKind, nullptr));
  TWizardDlg* page = PageAs<TWizardDlg>(made.get());
  made.release();
  return AddPage(page);
}

TWizardDlg* TConvertWizard::AddPage(TWizardDlg* page) {
  // FPages owns the page from here; FWindow only shows it.
  FPages.emplace_back(page);
  FWindow->AddPage(page);
  return page;
}

QList<TWizardDlg*> TConvertWizard::Pages() const {
  QList<TWizardDlg*> pages;
  for (const auto& page : FPages) pages.append(page.get());
  return pages;
}

TWizardDlg* TConvertWizard::CurrentPage() const {
  // The first visible page in FPages order, or null when none is shown.
  for (const auto& page : FPages)
    if (page->isVisible()) return page.get();
  return nullptr;
}

void TConvertWizard::AddClosingSteps() {
  AddStep(QStringLiteral("Summary"), QStringLiteral("Summary"));
  AddStep(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
}

void TConvertWizard::AddStep(const QString& name, const QString& comment) {
  FStepCaptions.append({name, comment});
}

void TConvertWizard::GoTo(TWizardDlg*, TWizardDlg* to) {
  // The page being left is ignored; the window only shows the target.
  FWindow->ShowPage(to);
}

void TConvertWizard::GoToSummary(TWizardDlg* from) {
  // The summary is refilled from the session each time before it is shown.
  FSummaryPage->ShowSession(*FSession);
  GoTo(from, FSummaryPage);
}

// --- navigation -------------------------------------------------------------------

void TConvertWizard::SourceNext(TWizardDlg* sender) {
  // A failed validation keeps the user on the current page.
  if (!FViewConfiguration->SourceSetController().Validate()) return;
  GoTo(sender, FDestPage);
}

void TConvertWizard::SourceSetNext(TWizardDlg* sender) {
  TSourceSetController& sourceSet = FViewConfiguration->SourceSetController();
  // The choice controller's options are committed first so Validate sees them; only after
  // validation is the source set refreshed and its own options committed.
  if (TDataConvertController* choice = sourceSet.ChoiceController()) choice->CommitOptions();
  if (!sourceSet.Validate()) return;
  FSession->SourceSet().Refresh();
  sourceSet.CommitOptions();
  GoTo(sender, FDestPage);
}

void TConvertWizard::DestNext(TWizardDlg* sender) {
  // Both the destination set and the field map must validate; the field map's options are
  // committed only then.
  if (!FViewConfiguration->DestSetController().Validate()) return;
  if (!FViewConfiguration->FieldMapController().Validate()) return;
  FViewConfiguration->FieldMapController().CommitOptions();
  GoToSummary(sender);
}

void TConvertWizard::MapNext(TWizardDlg* sender) {
  if (!FViewConfiguration->ItemMapController().Validate()) return;
  GoToSummary(sender);
}

void TConvertWizard::SummaryNext(TWizardDlg* sender) {
  // The convert page is shown and the session options saved before the run starts.
  GoTo(sender, FConvertPage);
  FViewConfiguration->SaveSessionOptions();
  FConvertPage->BeforeConvert();
  try {
    FViewConfiguration->Execute();
  } catch (...) {
    FConvertPage->AfterConvert();
    FViewConfiguration->ItemMapController().RefreshResult();
    throw;
  }
  FConvertPage->AfterConvert();
  FViewConfiguration->ItemMapController().RefreshResult();
}

void TConvertWizard::GoBack(TWizardDlg* sender) {
  // Starts at 1: the first page, or a sender not in FPages, has no page to go back to, and nothing
  // happens.
  for (int i = 1; i < int(FPages.size()); ++i)
    if (FPages[i].get() == sender) {
      GoTo(sender, FPages[i - 1].get());
      return;
    }
}

void TConvertWizard::CloseAll(TWizardDlg* sender) {
  // Closing the other pages can reach this method again; FClosing makes those nested calls return
  // at once.
  if (FClosing) return;
  FClosing = true;
  for (const auto& page : FPages)
    if (page.get() != sender) page->close();
  FClosing = false;
  FWindow->hide();
  // Ends the loop in RunModal, whose exec then returns.
  if (FModalLoop) FModalLoop->quit();
}

void TConvertWizard::Stop() {
  FViewConfiguration->Stop();
}

void TConvertWizard::SaveSession() {
  FViewConfiguration->SaveSession();
}

void TConvertWizard::CloseQuery(bool& canClose) {
  canClose = FViewConfiguration->CloseQuery();
}

void TConvertWizard::ViewOutput() {
  FViewConfiguration->ViewOutput();
}

// --- modal runs ------------------------------------------------------------------

int TConvertWizard::RunModal(TWizardDlg* page) {
  // One modal run at a time; FModalLoop is non-null exactly while a loop runs.
  if (FModalLoop) throw Exception(QStringLiteral("The wizard is already shown"));
  QEventLoop loop;
  FModalLoop = &loop;
  GoTo(nullptr, page);
  FWindow->Open(FOwner);
  // Blocks here, still processing events, until CloseAll quits the loop.
  loop.exec(QEventLoop::DialogExec);
  FModalLoop = nullptr;
  FWindow->Finish();
  // The owner may go before the wizard does.
  FWindow->setParent(nullptr, FWindow->windowFlags());
  // The result is Rejected whatever ended the run.
  return QDialog::Rejected;
}

int TConvertWizard::ShowFirstPage() {
  // Needs Construct to have run, so that FPages is not empty.
  return RunModal(FPages.front().get());
}

void TConvertWizard::ChooseSource(const QString& name, bool isView) {
  // Through the first page's own controls, so its controllers react as to the
  // user's choice (the sample, the proposed target).
  TWizardDlg* first = FPages.front().get();
  // Views are shown first through click(), acting as the user would, and only when the box is
  // unchecked, so the table list can hold the view's name.
  auto* showViews = first->findChild<QCheckBox*>(QStringLiteral("chkShowViews"));
  if (isView && showViews && !showViews->isChecked()) showViews->click();
  // A table combo on the first page takes precedence; the table grid is used only when there is
  // none.
  if (auto* tables = first->findChild<QComboBox*>(QStringLiteral("cbbSourceTable"))) {
    // Exact text match; a name that is not listed leaves the current choice.
    const int at = tables->findText(name, Qt::MatchExactly);
    if (at >= 0) tables->setCurrentIndex(at);
  } else if (auto* list = first->findChild<QTableWidget*>(QStringLiteral("grdTableList"))) {
    // Column 0 holds the include check, column 1 the table name; the matching row is checked,
    // every other row unchecked, and rows lacking either item are skipped.
    for (int row = 0; row < list->rowCount(); ++row) {
      QTableWidgetItem* include = list->item(row, 0);
      QTableWidgetItem* table = list->item(row, 1);
      if (include && table)
        include->setCheckState(table->text() == name ? Qt::Checked : Qt::Unchecked);
    }
  }
}

void TConvertWizard::LoadSession(const QString& fileName) {
  TLog::GetLogger().Debug(QStringLiteral("Load session file: ") + fileName);
  // Loading goes through the view configuration, then the summary runs modally without the earlier
  // pages.
  FViewConfiguration->LoadSession(fileName);
  ShowLoadedSession();
}

void TConvertWizard::ShowLoadedSession() {
  FSummaryPage->ShowSession(*FSession);
  // RunModal's result is dropped.
  RunModal(FSummaryPage);
}

// --- the three shapes ---------------------------------------------------------------

void T1To1Wizard::CreateSourcePages() {
  FSourcePage = AddPage(FConvertTypeOptions.GetSourceType(), QStringLiteral("Source"));
  // The first page has no page before it, so Back is hidden.
  FSourcePage->BackButton()->hide();
  FSourcePage->OnNext = [this](TWizardDlg* sender) { SourceNext(sender); };
}

void TConvertWizard::BindSharedPages(bool withPreview) {
  using P = TConvertUIPackage;
  // Each package part finds its controls on the page that shows them: destination area and field
  // map on the destination page, rows selection, miscellany and the optional preview on the
  // summary page, execution on the convert page.
  TConvertUIPackage& package = *FUIPackage;
  package.Part(P::kDestArea).FindControls(FDestPage);
  package.Part(P::kFieldMap).FindControls(FDestPage);
  package.Part(P::kRowsSelect).FindControls(FSummaryPage);
  package.Part(P::kMisc).FindControls(FSummaryPage);
  // TNToNWizard passes false, so no preview is bound on its summary.
  if (withPreview) package.Part(P::kPreview).FindControls(FSummaryPage);
  package.Part(P::kExecute).FindControls(FConvertPage);
}

void T1To1Wizard::SetStepCaptions() {
  AddStep(QStringLiteral("Source"), QStringLiteral("Open Source"));
  AddStep(QStringLiteral("Target"), QStringLiteral("Set Target"));
  AddClosingSteps();
}

void T1To1Wizard::BindPages() {
  FUIPackage->Part(TConvertUIPackage::kSourceArea).FindControls(FSourcePage);
  BindSharedPages(/*withPreview=*/true);
}

void TNTo1Wizard::CreateSourcePages() {
  FSourceSetPage = AddPage(FConvertTypeOptions.GetSourceType(), QStringLiteral("SourceSet"));
  FSourceSetPage->BackButton()->hide();
  FSourceSetPage->OnNext = [this](TWizardDlg* sender) { SourceSetNext(sender); };
}

void TNTo1Wizard::SetStepCaptions() {
  AddStep(QStringLiteral("Open Source"), QStringLiteral("Open Source Set"));
  AddStep(QStringLiteral("Target"), QStringLiteral("Set Target"));
  AddClosingSteps();
}

void TNTo1Wizard::BindSourceSetPage() {
  // The source area part must be a TNItemSourceSetUIPackage, the downcast failing otherwise; its
  // choice package is bound to the source set page.
  CheckedDowncast<TNItemSourceSetUIPackage>(&FUIPackage->Part(TConvertUIPackage::kSourceArea),
                                            QStringLiteral("TUIPackage"))
      .ChoicePackage()
      .FindControls(FSourceSetPage);
}

void TNTo1Wizard::BindPages() {
  BindSourceSetPage();
  BindSharedPages(/*withPreview=*/true);
}

void TNTo1Wizard::InitSession() {
  // The destination of a set of sources proposes its file from the source's
  // second name field; table sources hold the table name in both, so the
  // proposal is the same either way.
}

void TNToNWizard::CreateMapPage() {
  // Made by class name through RTTI rather than by the session factory, and owned through AddPage
  // like the others.
  FItemMapPage = AddPage(TRttiUtil::CreateComponentByName<TWizardDlg>(
      QStringLiteral("UItemMapDlg.TItemMapDlg"), nullptr));
  FItemMapPage->OnNext = [this](TWizardDlg* sender) { MapNext(sender); };
}

void TNToNWizard::SetStepCaptions() {
  AddStep(QStringLiteral("Open Source"), QStringLiteral("Open Source Set"));
  AddStep(QStringLiteral("Target"), QStringLiteral("Set Target Set"));
  AddStep(QStringLiteral("Map"), QStringLiteral("Map Items"));
  AddClosingSteps();
}

void TNToNWizard::BindPages() {
  BindSourceSetPage();
  FUIPackage->Part(TConvertUIPackage::kItemMap).FindControls(FItemMapPage);
  BindSharedPages(/*withPreview=*/false);
}

void TNToNWizard::ConfigUIPackage() {
  // The view button of the all-tables export opens the last item's output.
  FConvertPage->ViewButton()->setText(QStringLiteral("&View Last"));
}

void TNToNWizard::DestNext(TWizardDlg* sender) {
  // Same checks as the base DestNext, but the next page is the item map; the summary follows only
  // through MapNext.
  if (!FViewConfiguration->DestSetController().Validate()) return;
  if (!FViewConfiguration->FieldMapController().Validate()) return;
  FViewConfiguration->FieldMapController().CommitOptions();
  GoTo(sender, FItemMapPage);
}

void RegisterWizardClasses() {
  // The pointer serves only as a type tag and is never dereferenced; each call yields a
  // constructor for one wizard class.
  const auto wizard = [](auto* typeTag) {
    using T = std::remove_pointer_t<decltype(typeTag)>;
    return [](const TConstructorArguments& arguments) -> std::unique_ptr<TObject> {
      // The first argument object must be the convert type options; anything else, or none,
      // throws.
      auto* convertType = dynamic_cast<TConvertTypeOptions*>(arguments.Objects.value(0));
      if (!convertType) throw Exception(QStringLiteral("A wizard needs its convert type"));
      auto made = std::make_unique<T>(*convertType);
      // Construct runs before the wizard is handed out; if it throws, made frees the wizard.
      made->Construct();
      return made;
    };
  };
  TSessionClassConstructors::Register(QStringLiteral("T1To1Wizard"),
                                      wizard(static_cast<T1To1Wizard*>(nullptr)));
  TSessionClassConstructors::Register(QStringLiteral("TNTo1Wizard"),
                                      wizard(static_cast<TNTo1Wizard*>(nullptr)));
  TSessionClassConstructors::Register(QStringLiteral("TNToNWizard"),
                                      wizard(static_cast<TNToNWizard*>(nullptr)));
}
