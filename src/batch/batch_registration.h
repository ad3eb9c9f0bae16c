#pragma once
// Start-up registration of the batch operation: plugs TDBConvertCmdLineProcessor
// into the application frame's command-line seam, and the batch-file creator and
// session manager into its batch seam. Called once from the core
// registration.
void RegisterBatchClasses();
