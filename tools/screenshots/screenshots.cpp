// Writes two PNGs per page of the interactive program's wizards, named after
// the page's class: the wizard's window at its minimum size (TSaveExcelDlg.png)
// and at 1200 × 800 (TSaveExcelDlg-1200x800.png), with content from the sample
// database: the table export wizard walked from the Source page to a finished
// run, the query page with its sample, the all-tables export from its table
// list to the Map page, and the Convert page of a table-set export after its
// run. Usage: tarvelo_screenshots DATABASE SESSIONS OUTDIR (run by
// scripts/screenshots under the offscreen platform).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <cstdio>
#include <memory>

#include "app/app_parts.h"
#include "app/core_registration.h"
#include "app/gui_runner.h"
#include "db/db_convert_global_store.h"
#include "db/db_convert_object_factory.h"
#include "db/db_global_store.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "engine/session/convert_session.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/radio_group.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/user_dialogs.h"
#include "ui/pages/execute_controllers.h"
#include "ui/pages/item_map_dlg.h"
#include "ui/pages/open_query_dlg.h"
#include "ui/pages/open_table_dlg.h"
#include "ui/pages/output_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/save_excel_set_enhance_dlg.h"
#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/pages/simple_summary_dlg.h"
#include "ui/register_ui_classes.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/step_panel.h"
#include "ui/wizard/wizard_window.h"

namespace {

// Nothing is shown; a message would mean the walk went wrong.
class TQuietDialogs : public IUserDialogs {
 public:
  // Any message goes to stderr and marks the run failed; main returns 1 for it after all shots are
  // taken.
  void ShowMessage(QWidget*, TKind, const QString&, const QString& text) override {
    std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
    Failed = true;
  }
  // Confirm answers no, input and file choosers return nothing and OpenDocument reports success,
  // so no step waits for a user.
  bool Confirm(QWidget*, const QString&, const QString&, bool) override { return false; }
  bool InputQuery(const QString&, const QString&, QString&) override { return false; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&,
                       const QString&) override {
    return {};
  }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&,
                       const QString&) override {
    return {};
  }
  QString ExistingFolder(QWidget*, const QString&, const QString&) override { return {}; }
  bool OpenDocument(const QString&) override { return true; }
  bool Failed = false;
};

// main sets the output folder before any shot. gWritten counts saved PNGs, and main fails if none
// were written.
QString gOutFolder;
int gWritten = 0;

// Shots at this size get no suffix in their file name; the large size adds one such as
// "-1200x800".
const QSize kMinimumSize(TWizardWindow::kMinimumWidth, TWizardWindow::kMinimumHeight);
const QSize kLargeSize(1200, 800);

// The window (a wizard's, or a page shown by itself) at the minimum size and
// at the large one; it is left at the minimum size.
void Shoot(QWidget* window, const QString& className) {
  // Each size is applied, the window shown and events processed, so layout and painting settle
  // before the grab.
  for (const QSize& size : {kMinimumSize, kLargeSize}) {
    window->resize(size);
    window->show();
    QApplication::processEvents();
    const QString suffix = size == kMinimumSize
                               ? QString()
                               : QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
    const QString file = QDir(gOutFolder).filePath(className + suffix + QStringLiteral(".png"));
    // If size constraints keep the window from the requested size, the run stops with a message
    // such as "TOutputDlg is 1000 × 800, not 1200 × 800" rather than saving a mis-sized picture.
    if (window->size() != size)
      throw Exception(QStringLiteral("%1 is %2 × %3, not %4 × %5")
                          .arg(className)
                          .arg(window->width())
                          .arg(window->height())
                          .arg(size.width())
                          .arg(size.height()));
    // grab renders the widget into a pixmap, and save picks the PNG format from the .png suffix;
    // each written path is printed to stdout.
    if (!window->grab().save(file)) throw Exception(QStringLiteral("Can not write ") + file);
    std::printf("%s\n", file.toLocal8Bit().constData());
    ++gWritten;
  }
  // Going back to the minimum size means the clicks that follow act on the window at that size,
  // and the next Shoot starts from it.
  window->resize(kMinimumSize);
  QApplication::processEvents();
}

// The wizard's window showing `page`; a walk that went elsewhere fails.
void ShootPage(TConvertWizard& wizard, TWizardDlg* page, const QString& className) {
  // A Next click that did not advance leaves another page current, so the shot would show the
  // wrong page; a page of an unexpected class arrives here as null from qobject_cast.
  if (!page || wizard.Window()->CurrentPage() != page)
    throw Exception(QStringLiteral("The wizard does not show its page ") + className);
  Shoot(wizard.Window(), className);
}

void ShootTableWizard(TConvertSessionObjectFactory& factory, const QString& outFolder) {
  // The factory builds the wizard from the convert type's options, and its pages are taken by role
  // and cast to the page classes the walk fills in.
  auto type = TConvertTypeOptions::CreateForConvertType(QStringLiteral("TableToExcel"));
  auto wizard = TakeAs<T1To1Wizard>(factory.NewWizard(*type), QStringLiteral("TObject"));
  auto* source = qobject_cast<TOpenTableDlg*>(wizard->SourcePage());
  auto* target = qobject_cast<TSaveExcelDlg*>(wizard->DestPage());
  auto* summary = qobject_cast<TSimpleSummaryDlg*>(wizard->SummaryPage());
  auto* convert = qobject_cast<TOutputDlg*>(wizard->ConvertPage());

  // Selects the sample database's customers table; if findText finds nothing it gives -1, which
  // clears the selection.
  source->cbbSourceTable->setCurrentIndex(source->cbbSourceTable->findText("customers"));
  ShootPage(*wizard, source, QStringLiteral("TOpenTableDlg"));
  // Each Next click must bring up the page shot next; ShootPage checks this.
  source->NextButton()->click();
  // The workbook and the log go into the workbooks folder, away from the PNGs.
  target->edtDataFile->setText(QDir(outFolder).filePath(QStringLiteral("customers.xlsx")));
  target->cbbSheetName->setEditText(QStringLiteral("Customers"));
  ShootPage(*wizard, target, QStringLiteral("TSaveExcelDlg"));
  target->NextButton()->click();
  summary->edtLogFile->setText(QDir(outFolder).filePath(QStringLiteral("screenshots.log")));
  ShootPage(*wizard, summary, QStringLiteral("TSimpleSummaryDlg"));
  summary->NextButton()->click();
  ShootPage(*wizard, convert, QStringLiteral("TOutputDlg"));
  // Hidden, so this wizard's window stays out of the later shots.
  wizard->Window()->hide();
}

// The query page with the sample's query and its ten-row sample, and the
// Target page it leads to.
void ShootQueryWizard(TConvertSessionObjectFactory& factory) {
  auto type = TConvertTypeOptions::CreateForConvertType(QStringLiteral("QueryToExcel"));
  auto wizard = TakeAs<T1To1Wizard>(factory.NewWizard(*type), QStringLiteral("TObject"));
  auto* source = qobject_cast<TOpenQueryDlg*>(wizard->SourcePage());
  source->edtSql->setText(
      QStringLiteral("select o.id, c.name as customer, p.name as product, o.quantity,\r\n"
                     "       o.unit_price, o.quantity * o.unit_price as total, o.ordered_at\r\n"
                     "from orders o\r\n"
                     "join customers c on c.id = o.customer_id\r\n"
                     "join products p on p.id = o.product_id\r\n"
                     "where o.quantity >= 8\r\n"
                     "order by o.id"));
  // The Get Fields click runs before the shot, so the page shows its result for this query.
  source->btnGetFields->click();
  ShootPage(*wizard, source, QStringLiteral("TOpenQueryDlg"));
  wizard->Window()->hide();
}

// The all-tables export from the table list to the Map page.
void ShootAllTablesWizard(TConvertSessionObjectFactory& factory, const QString& outFolder) {
  auto type = TConvertTypeOptions::CreateForConvertType(QStringLiteral("TableSetToExcelSet"));
  auto wizard = TakeAs<TNToNWizard>(factory.NewWizard(*type), QStringLiteral("TObject"));
  auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(wizard->SourceSetPage());
  auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(wizard->DestPage());
  auto* map = qobject_cast<TItemMapDlg*>(wizard->ItemMapPage());
  // Toggles the views check box, then unchecks the two yearly order tables by matching the name in
  // column 1 and clearing the check in column 0.
  source->chkShowViews->click();
  for (int row = 0; row < source->grdTableList->rowCount(); ++row) {
    const QString name = source->grdTableList->item(row, 1)->text();
    if (name == QStringLiteral("orders_2023") || name == QStringLiteral("orders_2024"))
      source->grdTableList->item(row, 0)->setCheckState(Qt::Unchecked);
  }
  ShootPage(*wizard, source, QStringLiteral("TSelectSourceDBSchemaDlg"));
  source->NextButton()->click();
  // Picks the second option of the file type group and points the data folder at the workbooks
  // folder.
  target->rgFileType->Button(1)->click();
  target->edtDataFolder->setText(outFolder);
  // The map-columns box is clicked once for the shot and again before Next, so the walk goes on
  // with its earlier state.
  target->cbMapColumns->click();
  ShootPage(*wizard, target, QStringLiteral("TSaveExcelSetEnhanceDlg"));
  target->cbMapColumns->click();
  target->NextButton()->click();
  ShootPage(*wizard, map, QStringLiteral("TItemMapDlg"));
  wizard->Window()->hide();
}

// The Convert page of the similar-tables export after a run of the sample's
// session, driven through its execute controller as the wizard drives it.
void ShootSetConvertPage(TConvertSessionObjectFactory& factory, const QString& sessionFile,
                         const QString& outFolder) {
  // The session is loaded from the sessions folder and outlives the controller's use of it in this
  // function.
  std::unique_ptr<TConvertSession> session = factory.OpenConvertSession(sessionFile);
  // The page is shown by itself rather than inside a wizard, so the four steps of the set wizard
  // are given by hand and step 3 is made current.
  TOutputAllDlg page;
  page.setWindowTitle(QStringLiteral("Convert"));
  page.StepPanel()->SetSteps({{QStringLiteral("Open Source"), QStringLiteral("Open Source Set")},
                              {QStringLiteral("Target"), QStringLiteral("Set Target")},
                              {QStringLiteral("Summary"), QStringLiteral("Summary")},
                              {QStringLiteral("Convert"), QStringLiteral("Convert Data")}});
  page.StepPanel()->SetCurrentStep(3);
  // The package finds its controls on the page. The calls then run in order: SetSession, InitUI,
  // show, BeforeConvert, Execute, AfterConvert.
  TNItemConvertExecuteUIPackage package;
  package.FindControls(&page);
  TNItemConvertSessionExecuteController controller;
  controller.SetSession(session.get());
  controller.InitUI(&package);
  page.show();
  page.BeforeConvert();
  controller.Execute();
  page.AfterConvert();
  // The page itself is both the window and the subject of the two shots.
  Shoot(&page, QStringLiteral("TOutputAllDlg"));
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, apart from run failures, which give 1.
  if (argc != 4) {
    std::fprintf(stderr, "usage: tarvelo_screenshots DATABASE SESSIONFOLDER OUTDIR\n");
    return 2;
  }
  try {
    // Classes are registered before the application and any factory are created.
    RegisterCoreClasses();
    RegisterUiClasses();
    std::unique_ptr<QCoreApplication> app = TAppParts::GuiRunner()->NewApplication(argc, argv);
    // Fixing the style and a 9-point DejaVu Sans keeps the shots independent of the platform's
    // default look.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString sessions = QString::fromLocal8Bit(argv[2]);
    gOutFolder = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(gOutFolder);
    auto dialogs = std::make_shared<TQuietDialogs>();
    // The quiet dialogs are installed before any wizard exists. The shared pointer is kept here so
    // Failed can still be read after they are removed.
    TUserDialogs::Set(dialogs);

    IDBFramePart* db = TAppParts::DBPart();
    TOwned<TDBObjectFactory> dbFactory = db->NewDBObjectFactory(QStringLiteral("Sqlite"));
    // Logs on to the SQLite database through a database= parameter; a failed logon throws and ends
    // the run with 1.
    if (!dbFactory->GetLogon().LogonFromParams({QStringLiteral("database=") + database}))
      throw Exception(QStringLiteral("Can not log on to ") + database);
    TOwned<TDBConvertObjectFactory> convertFactory = db->NewDBConvertObjectFactory();
    // The convert factory is bound to the database factory's connection before either one is
    // published.
    db->BindToConnection(*convertFactory, *dbFactory);
    TOwned<TConvertSessionObjectFactory> sessionFactory =
        TAppParts::SessionPart()->NewQuendrySessionObjectFactory();
    // The global stores point at the local factories while the wizards run; below, they are
    // cleared in reverse order before the owners are destroyed.
    TDBGlobalStore::SourceDBObjectFactory = dbFactory.get();
    TDBConvertGlobalStore::SourceConvertObjectFactory = convertFactory.get();
    TConvertGlobalStore::SessionObjectFactory = sessionFactory.get();

    const QString workbooks = QDir(gOutFolder).filePath(QStringLiteral("workbooks"));
    QDir().mkpath(workbooks);
    ShootTableWizard(*sessionFactory, workbooks);
    ShootQueryWizard(*sessionFactory);
    ShootAllTablesWizard(*sessionFactory, workbooks);
    ShootSetConvertPage(*sessionFactory,
                        QDir(sessions).filePath(QStringLiteral("orders_by_year.uls")), workbooks);

    TConvertGlobalStore::SessionObjectFactory = nullptr;
    TDBConvertGlobalStore::SourceConvertObjectFactory = nullptr;
    TDBGlobalStore::SourceDBObjectFactory = nullptr;
    TUserDialogs::Set(nullptr);
    // A message during the walk fails the run even when every shot was saved.
    if (dialogs->Failed) return 1;
  } catch (const std::exception& error) {
    // ExceptionMessage gives the error's text, printed to stderr before exiting with 1.
    std::fprintf(stderr, "%s\n", ExceptionMessage(error).toLocal8Bit().constData());
    return 1;
  }
  // Success also needs at least one PNG written.
  return gWritten > 0 ? 0 : 1;
}
