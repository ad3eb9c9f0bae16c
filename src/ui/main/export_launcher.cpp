/*
 * Builds an export wizard for a convert type and runs it over the main window. ConvertTypeOf turns
 * the kind table's entry into convert-type options. RunWizard gets a wizard for those options from
 * the global session object factory, checks that it is an IExportWizard, lets the caller's lambda
 * drive it, and frees it when the unique_ptr leaves scope. Every failure raises an Exception that
 * starts with kCannotStart.
 */
#include "ui/main/export_launcher.h"

#include <QWidget>
#include <memory>

#include "base/exception.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "ui/main/export_kinds.h"

namespace {

const QString kCannotStart = QStringLiteral("The export wizard can not be started: ");

// The convert type with its source and destination kinds as the kind names them.
std::unique_ptr<TConvertTypeOptions> ConvertTypeOf(const QString& convertType) {
  const TExportKind& kind = ExportKindOf(convertType);
  std::unique_ptr<TConvertTypeOptions> options =
      TConvertTypeOptions::CreateForConvertType(kind.ConvertType);
  options->SetSourceType(kind.SourceType);
  options->SetDestType(kind.DestType);
  return options;
}

template <class Run>
void RunWizard(const QString& convertType, QWidget* mainWindow, Run run) {
  TConvertSessionObjectFactory* factory = TConvertGlobalStore::SessionObjectFactory;
  if (!factory)
    throw Exception(kCannotStart + QStringLiteral("there is no session object factory."));
  std::unique_ptr<TConvertTypeOptions> type = ConvertTypeOf(convertType);
  std::unique_ptr<TObject> made;
  try {
    // Any standard exception from NewWizard is raised again as an Exception that carries the
    // kCannotStart prefix and the original message.
    made = factory->NewWizard(*type);
  } catch (const std::exception& error) {
    throw Exception(kCannotStart + ExceptionMessage(error));
  }
  // The factory hands back a plain TObject. The cast fails for an object that does not implement
  // IExportWizard, and that case is reported with the object's class name.
  auto* wizard = dynamic_cast<IExportWizard*>(made.get());
  if (!wizard)
    throw Exception(kCannotStart + made->ClassName() +
                    QStringLiteral(" is not a wizard of the main window."));
  wizard->SetOwnerWindow(mainWindow);
  // run returns only after the modal wizard has closed. The main window is then brought back to
  // the front and given the focus.
  run(*wizard);
  if (mainWindow) {
    mainWindow->raise();
    mainWindow->activateWindow();
  }
}

}  // namespace

namespace ExportLauncher {

void NewExport(const QString& convertType, QWidget* mainWindow, const QString& table, bool isView) {
  TLog::GetLogger().Debug(QStringLiteral("New export: ") + convertType);
  // The table is chosen before ShowFirstPage so the first page opens with it already selected. An
  // empty name skips the choice.
  RunWizard(convertType, mainWindow, [&](IExportWizard& wizard) {
    if (!table.isEmpty()) wizard.ChooseSource(table, isView);
    wizard.ShowFirstPage();
  });
}

void OpenSession(const QString& convertType, const QString& fileName, QWidget* mainWindow) {
  TLog::GetLogger().Debug(QStringLiteral("Open session: ") + fileName);
  RunWizard(convertType, mainWindow,
            [&fileName](IExportWizard& wizard) { wizard.LoadSession(fileName); });
}

}  // namespace ExportLauncher
