/*
 * Applies one presentation change to each holder a session's destination set has for it.
 */
#include "sink/session_presentation.h"

#include "engine/models/dest_set_options.h"
#include "engine/models/n_item_dest_set_options.h"
#include "sink/excel_dest_set_contain_options.h"
#include "sink/excel_export_options.h"
#include "sink/file_dest_options.h"

void ChangeSessionPresentation(TDestSetOptions& destSet,
                               const std::function<void(TWorkbookPresentation&)>& change) {
  // Each holder is read, changed and written back in turn, so change may run twice, each time on
  // its own copy.
  if (auto* set = dynamic_cast<TNItemDestSetOptions*>(&destSet))
    if (auto* container = dynamic_cast<TExcelDestSetContainOptions*>(&set->Container())) {
      TWorkbookPresentation presentation = container->GetPresentation();
      change(presentation);
      container->SetPresentation(presentation);
    }
  if (auto* dest = dynamic_cast<TFileDestOptions*>(&destSet.DestOptions()))
    if (auto* options = dynamic_cast<TExcelExportOptions*>(&dest->ExportOptions())) {
      TWorkbookPresentation presentation = options->GetPresentation();
      change(presentation);
      options->SetPresentation(presentation);
    }
}
