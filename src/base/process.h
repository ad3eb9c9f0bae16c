#pragma once
// TProcess: what every layer may know of the running process: its arguments
// (set once by the main body, or as a list by tests), the exit status the main
// body returns, and whether the interactive run is on. The application object
// (TApp) sets the interactive flag when its interactive run begins and clears it
// when it is destroyed; TApp's static accessors read and write the same state.
#include <QString>
#include <QStringList>

class TProcess {
 public:
  // The process's argv, program path first.
  static void SetArguments(int argc, char** argv);
  static void SetArguments(const QStringList& argv);
  static bool HasArguments();      // SetArguments was called
  static QString ProgramPath();    // argv[0]; else the Qt application's file path
  static QStringList Arguments();  // the arguments after the program path
  // argc and argv as the Qt application object keeps them (alive until the next
  // SetArguments); argv ends with a null pointer.
  static int& Argc();
  static char** Argv();

  // The exit status the main body returns (0 unless a run sets it).
  static int ExitCode();
  static void SetExitCode(int code);

  // True while an application object's interactive run is on.
  static bool IsGUIMode();
  static void SetGUIMode(bool on);
};
