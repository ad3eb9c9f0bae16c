/*
 * Registers the wizard's pages and part classes for creation by name in two registries. TRttiUtil
 * keeps the dialog pages as components built on an owner widget, and the argument-free packages
 * and controllers under unit-qualified names. TSessionClassConstructors maps a plain class name to
 * a factory that reads its constructor arguments from a TConstructorArguments. The helper
 * templates differ only in what they pass to the constructor: nothing, the first one or two texts,
 * or the first object as a convert type. RegisterPageClasses has to run before any of these names
 * is looked up, or the lookup finds nothing to build.
 */
#include "ui/pages/register_pages.h"

#include "base/rtti_util.h"
#include "engine/factory/session_class_constructors.h"
#include "engine/models/convert_type_options.h"
#include "engine/session/convert_session.h"
#include "ui/framework/convert_ui_package.h"
#include "ui/framework/set_controllers.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/view_configuration.h"
#include "ui/pages/dest_set_controllers.h"
#include "ui/pages/execute_controllers.h"
#include "ui/pages/file_dest_controllers.h"
#include "ui/pages/item_map_controllers.h"
#include "ui/pages/item_map_dlg.h"
#include "ui/pages/open_query_dlg.h"
#include "ui/pages/open_table_dlg.h"
#include "ui/pages/output_dlg.h"
#include "ui/pages/query_source_controllers.h"
#include "ui/pages/run_settings.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/save_excel_set_enhance_dlg.h"
#include "ui/pages/schema_choice_controllers.h"
#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/pages/simple_summary_dlg.h"
#include "ui/pages/table_source_controllers.h"

namespace {

using TArgs = TConstructorArguments;

// Keeps a dialog page under "U" + name + ".T" + name, so "OpenTableDlg" becomes
// "UOpenTableDlg.TOpenTableDlg". The factory turns the owner into a QWidget with qobject_cast, so
// an owner that is not a widget gives the page a null parent.
template <class T>
void KeepPage(const char* name) {
  const QString className = QString::fromLatin1(name);
  TRttiUtil::KeepComponentClass(
      QStringLiteral("U") + className + QStringLiteral(".T") + className,
      [](QObject* owner) -> QObject* { return new T(qobject_cast<QWidget*>(owner)); });
}

// A class created by its unit-qualified name: "U" + name + ".T" + name.
template <class T>
void KeepByName(const char* name) {
  const QString className = QString::fromLatin1(name);
  // "TableSourceController" is kept as "UTableSourceController.TTableSourceController"; unlike
  // KeepPage, how the instance is built is left to KeepClass<T>.
  TRttiUtil::KeepClass<T>(QStringLiteral("U") + className + QStringLiteral(".T") + className);
}

template <class T>
void Plain(const char* name) {
  // The name is registered exactly as given, already carrying its "T", and the arguments are
  // ignored.
  TSessionClassConstructors::Register(
      QString::fromLatin1(name),
      [](const TArgs&) -> std::unique_ptr<TObject> { return std::make_unique<T>(); });
}

template <class T>
void WithText(const char* name) {
  TSessionClassConstructors::Register(QString::fromLatin1(name),
                                      [](const TArgs& arguments) -> std::unique_ptr<TObject> {
                                        // Texts.value(0) gives an empty string when no text was
                                        // passed, so the object is still built, with an empty
                                        // first text.
                                        return std::make_unique<T>(arguments.Texts.value(0));
                                      });
}

template <class T>
void WithTwoTexts(const char* name) {
  TSessionClassConstructors::Register(
      QString::fromLatin1(name), [](const TArgs& arguments) -> std::unique_ptr<TObject> {
        // The two texts reach the constructor in their given order; a missing one is passed as an
        // empty string.
        return std::make_unique<T>(arguments.Texts.value(0), arguments.Texts.value(1));
      });
}

template <class T>
void WithConvertType(const char* name) {
  TSessionClassConstructors::Register(
      QString::fromLatin1(name), [](const TArgs& arguments) -> std::unique_ptr<TObject> {
        // dynamic_cast yields null both for a missing first object and for one of another type.
        // Either case throws here instead of dereferencing a null pointer.
        auto* convertType = dynamic_cast<TConvertTypeOptions*>(arguments.Objects.value(0));
        if (!convertType) throw Exception(QStringLiteral("A UI package needs its convert type"));
        return std::make_unique<T>(*convertType);
      });
}

}  // namespace

// Each name is registered once. The groups follow the helpers: pages, then unit-qualified classes,
// then classes built from texts, then argument-free ones, then those built from objects.
void RegisterPageClasses() {
  KeepPage<TOpenTableDlg>("OpenTableDlg");
  KeepPage<TOpenQueryDlg>("OpenQueryDlg");
  KeepPage<TSelectSourceDBSchemaDlg>("SelectSourceDBSchemaDlg");
  KeepPage<TSaveExcelDlg>("SaveExcelDlg");
  KeepPage<TSaveExcelSetEnhanceDlg>("SaveExcelSetEnhanceDlg");
  KeepPage<TItemMapDlg>("ItemMapDlg");
  KeepPage<TSimpleSummaryDlg>("SimpleSummaryDlg");
  KeepPage<TOutputDlg>("OutputDlg");
  KeepPage<TOutputAllDlg>("OutputAllDlg");

  // Each package is kept next to its controller under the same stem, e.g. "QuerySourceUIPackage"
  // and "QuerySourceController".
  KeepByName<TTableSourceUIPackage>("TableSourceUIPackage");
  KeepByName<TTableSourceController>("TableSourceController");
  KeepByName<TQuerySourceUIPackage>("QuerySourceUIPackage");
  KeepByName<TQuerySourceController>("QuerySourceController");
  KeepByName<TSchemaChoiceUIPackage>("SchemaChoiceUIPackage");
  KeepByName<TSchemaChoiceController>("SchemaChoiceController");
  KeepByName<TExcelExportUIPackage>("ExcelExportUIPackage");
  KeepByName<TExcelExportController>("ExcelExportController");
  KeepByName<TExcelDestSetContainUIPackage>("ExcelDestSetContainUIPackage");
  KeepByName<TExcelDestSetContainController>("ExcelDestSetContainController");

  WithText<TShowDataSourceUIPackage>("TShowDataSourceUIPackage");
  WithText<TShowDataSourceController>("TShowDataSourceController");
  WithText<TFileDestUIPackage>("TFileDestUIPackage");
  WithText<TFileDestController>("TFileDestController");
  WithText<T1ItemSourceSetController>("T1ItemSourceSetController");
  // The N-item source set's controller and package both take two texts, while the dest-set classes
  // take one.
  WithTwoTexts<TNItemSourceSetController>("TNItemSourceSetController");
  WithTwoTexts<TNItemSourceSetUIPackage>("TNItemSourceSetUIPackage");
  WithText<T1ItemDestSetController>("T1ItemDestSetController");
  WithText<TNItemDestSetController>("TNItemDestSetController");
  WithText<TNItemDestSetUIPackage>("TNItemDestSetUIPackage");

  // These are created from their bare class names with default constructors.
  Plain<TPartUIPackage>("TPartUIPackage");
  Plain<TNullItemMapUIPackage>("TNullItemMapUIPackage");
  Plain<TNullItemMapController>("TNullItemMapController");
  Plain<TNullPreviewController>("TNullPreviewController");
  Plain<TNullFieldMapController>("TNullFieldMapController");
  Plain<TFieldMapUIPackage>("TFieldMapUIPackage");
  Plain<TFileColumnMapController>("TFileColumnMapController");
  Plain<TConvertExecuteUIPackage>("TConvertExecuteUIPackage");
  Plain<TNItemConvertExecuteUIPackage>("TNItemConvertExecuteUIPackage");
  Plain<TConvertSessionExecuteController>("TConvertSessionExecuteController");
  Plain<TNItemConvertSessionExecuteController>("TNItemConvertSessionExecuteController");
  Plain<TConvertRowsSelectUIPackage>("TConvertRowsSelectUIPackage");
  Plain<TConvertRowsSelectController>("TConvertRowsSelectController");
  Plain<TConvertMiscUIPackage>("TConvertMiscUIPackage");
  Plain<TConvertMiscController>("TConvertMiscController");
  Plain<TItemMapUIPackage>("TItemMapUIPackage");
  Plain<TNToNItemMapController>("TNToNItemMapController");
  Plain<TTableItemMapSourceColumnController>("TTableItemMapSourceColumnController");
  Plain<TNullItemMapFiledsConfigColumnController>("TNullItemMapFiledsConfigColumnController");
  // This controller takes the first two entries of Flags, in order, so it gets its own factory
  // instead of a helper.
  TSessionClassConstructors::Register(QStringLiteral("TFileItemMapDestColumnController"),
                                      [](const TArgs& arguments) -> std::unique_ptr<TObject> {
                                        return std::make_unique<TFileItemMapDestColumnController>(
                                            arguments.Flags.value(0), arguments.Flags.value(1));
                                      });

  // Both packages need the convert-type options as their first object; without them construction
  // throws.
  WithConvertType<TConvertUIPackage>("TConvertUIPackage");
  WithConvertType<TBatchConvertUIPackage>("TBatchConvertUIPackage");
  TSessionClassConstructors::Register(
      QStringLiteral("TConvertSessionViewConfiguration"),
      [](const TArgs& arguments) -> std::unique_ptr<TObject> {
        // The session must be object 0 and the package object 1. If either is absent or of the
        // wrong type, construction throws before anything is dereferenced.
        auto* session = dynamic_cast<TConvertSession*>(arguments.Objects.value(0));
        auto* package = dynamic_cast<TConvertUIPackage*>(arguments.Objects.value(1));
        if (!session || !package)
          throw Exception(QStringLiteral("A view configuration needs a session and a package"));
        return std::make_unique<TConvertSessionViewConfiguration>(*session, *package);
      });
}
