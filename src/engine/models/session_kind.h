#pragma once
// The section that holds a session file's keys: the first of "[load]",
// "[unload]", "[import]", "[export]" and "[convert]" (in this order, not in file
// order) found anywhere in the lowercased text gives "Load", "Unload", "Import",
// "Export" or "Convert"; none (or no readable file) gives the empty string.
#include <QString>

QString GetSessionKind(const QString& fileName);
