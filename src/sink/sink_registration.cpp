/*
 * Registers the workbook sink classes at start-up: two option classes are kept under their
 * qualified names, and a named constructor builds TFileDestOptions from the first text of the
 * constructor arguments.
 */
#include "sink/sink_registration.h"

#include "base/rtti_util.h"
#include "engine/factory/session_class_constructors.h"
#include "sink/excel_dest_set_contain_options.h"
#include "sink/excel_export_options.h"
#include "sink/file_dest_options.h"

void RegisterWorkbookSinkClasses() {
  TRttiUtil::KeepClass<TExcelExportOptions>(
      QStringLiteral("UExcelExportOptions.TExcelExportOptions"));
  TRttiUtil::KeepClass<TExcelDestSetContainOptions>(
      QStringLiteral("UExcelDestSetContainOptions.TExcelDestSetContainOptions"));
  TSessionClassConstructors::Register(
      QStringLiteral("TFileDestOptions"),
      [](const TConstructorArguments& arguments) -> std::unique_ptr<TObject> {
        return std::make_unique<TFileDestOptions>(arguments.Texts.value(0));
      });
}
