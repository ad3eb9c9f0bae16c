#pragma once
// Start-up registration of the ui library: the GUI runner (the interactive run
// with TMainForm), the exception report handler, the by-name component classes
// (TRttiUtil::KeepComponentClass, e.g. the logon form), the export wizards and
// their pages and parts (RegisterWizardClasses, RegisterPageClasses).
// The GUI build's main body calls it after RegisterCoreClasses.
void RegisterUiClasses();
