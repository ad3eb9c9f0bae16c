#pragma once
#include <QString>

// Appends "[" + timestamp + "] " + text + CRLF to a text file, creating it when
// missing; an empty file name does nothing. The whole open-write-close runs under
// one process-wide lock so that two writers never interleave within a file.
// Raises EInOutError when the file cannot be opened, written or closed.
void AppendLogLine(const QString& fileName, const QString& text);
