// The program's main body: register the libraries' classes and seams, read the
// load-time settings, obtain the single application object and run it.
#include <cstdio>
#include <exception>

#include "app/app.h"
#include "app/core_registration.h"
#include "app/load_time_settings.h"
#include "app/tarvelo.h"
#include "base/exception.h"
#ifdef TARVELO_WITH_GUI
#include "ui/register_ui_classes.h"
#endif

int main(int argc, char** argv) {
  TApp::SetProcessArguments(argc, argv);
  try {
    RegisterCoreClasses();
#ifdef TARVELO_WITH_GUI
    RegisterUiClasses();
#endif
    LoadStartupSettings();
    TTarvelo::GetInstance().Run();
  } catch (const EAbort&) {
    // Start-up stopped; the exception report (or standard error) has said why.
    return TApp::ExitCode() != 0 ? TApp::ExitCode() : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", ExceptionMessage(error).toLocal8Bit().constData());
    return 1;
  }
  return TApp::ExitCode();
}
