#pragma once
// Start-up registration of the workbook destination classes: the export and
// set-container options by name (TRttiUtil) and TFileDestOptions, whose
// constructor takes the destination kind, with TSessionClassConstructors.
// Called once from the core registration.
void RegisterWorkbookSinkClasses();
