/*
 * Implements the workbook program's interactive run, its session object factory and its empty
 * destination kind. RunGUI gives the title to the registered GUI runner and takes its result as
 * the exit status. Without a runner it logs and prints a notice and exits with 1.
 */
#include "app/quendry.h"

#include <cstdio>

#include "app/gui_runner.h"
#include "logging/log.h"
#include "logging/logger.h"

TQuendry::TQuendry() = default;

void TQuendry::RunGUI() {
  IGuiRunner* gui = TAppParts::GuiRunner();
  if (!gui) {
    const QString message = QStringLiteral(
        "This build of Tarvelo has no interactive program; start it with arguments of the form "
        "name=value.");
    TLog::GetLogger().Info(message);
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    SetExitCode(1);
    return;
  }
  SetExitCode(gui->Run(kTitle));
}

TOwned<TConvertSessionObjectFactory> TQuendry::CreateSessionObjectFactory() {
  if (ISessionFramePart* session = TAppParts::SessionPart())
    return session->NewQuendrySessionObjectFactory();
  TLog::GetLogger().Debug(QStringLiteral("No session part plugged in: no session object factory"));
  // Without a session part the program has a null session object factory.
  return {};
}

// An empty kind makes InitObjects create no destination database object factory unless
// SameDBForSourceAndDest shares the source one.
void TQuendry::InitDestDBType() {
  FDestDBType.clear();
}
