#pragma once
// What the periphery tells about the program: its version and build, and where
// its HTML help lives ("help" beside the executable). Help topics are opened in
// the user's browser.
#include <QString>

namespace ProgramInfo {

QString Version();    // "1.0.0"
QString BuildText();  // compiler date and time of this build
// The help folder beside the executable, else the installed one under
// ../share/tarvelo/help (with a trailing "/").
QString HelpFolder();
// Opens a topic such as "/logon/mssql_logon.html"; a missing file, or one no
// program opens, is said in a message box that names its path.
void OpenHelpTopic(const QString& topic);
// Opens a local file with its associated program, the same way.
void OpenLocalFile(const QString& fileName);

}  // namespace ProgramInfo
