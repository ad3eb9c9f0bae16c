/*
 * Out-of-line constructor and destructor of the file export options base.
 */
#include "sink/file_export_options.h"

TFileExportOptions::TFileExportOptions() = default;

TFileExportOptions::~TFileExportOptions() = default;
