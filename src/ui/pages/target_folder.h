#pragma once
// The folder of the last target a wizard accepted, kept in the program's
// settings (organization "Corvanta", application "Tarvelo", value
// "LastTargetFolder"), so the next wizard proposes its workbooks there.
#include <QString>

// The remembered folder with a trailing "/"; empty when none is remembered or
// the folder no longer exists.
QString LastTargetFolder();
// Remembers `folder` (a file's folder, or a folder of workbooks).
void RememberTargetFolder(const QString& folder);
