#pragma once
// Start-up registration of the batch operation: plugs TDBConvertCmdLineProcessor
// into the application frame's command-line seam. Called once from the core
// registration.
void RegisterBatchClasses();
