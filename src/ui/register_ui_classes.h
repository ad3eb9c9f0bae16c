#pragma once
// Start-up registration of the ui library: the GUI runner (the interactive run
// with TMainForm), the exception report dialog, the windows of the batch layer
// (TBatchUi) and the logon dialogs of the database kinds, created by name
// ("UMsSqlLogonForm.TMsSqlLogonForm") through TRttiUtil::KeepComponentClass.
// The GUI build's main body calls it after RegisterCoreClasses.
void RegisterUiClasses();
