/*
 * Keeps process-wide state in one function-local static: the argument list, byte copies of it that
 * back a char* argv, argc, the exit code and the GUI flag. SetArguments rebuilds all the copies
 * together, so Argc and Argv stay consistent with Arguments.
 */
#include "base/process.h"

#include <QByteArray>
#include <QCoreApplication>
#include <vector>

namespace {

// argv as given to the main body, kept alive for the Qt application object, which
// holds a reference to argc.
struct TProcessState {
  QStringList list;
  std::vector<QByteArray> storage;
  std::vector<char*> argv;
  int argc = 0;
  int exitCode = 0;
  bool guiMode = false;
};

TProcessState& State() {
  static TProcessState state;
  return state;
}

}  // namespace

void TProcess::SetArguments(int argc, char** argv) {
  QStringList list;
  for (int i = 0; i < argc; ++i) list.append(QString::fromLocal8Bit(argv[i]));
  SetArguments(list);
}

void TProcess::SetArguments(const QStringList& argv) {
  TProcessState& state = State();
  state.list = argv;
  state.storage.clear();
  state.argv.clear();
  // Every byte array is stored before any pointer is taken, so growth of storage cannot leave an
  // argv pointer stale.
  for (const QString& argument : argv) state.storage.push_back(argument.toLocal8Bit());
  for (QByteArray& argument : state.storage) state.argv.push_back(argument.data());
  // The null terminator makes argv one longer than argc.
  state.argv.push_back(nullptr);
  state.argc = int(argv.size());
}

bool TProcess::HasArguments() {
  // This is true after any SetArguments call, even with an empty list, because the terminator is
  // always pushed.
  return !State().argv.empty();
}

QString TProcess::ProgramPath() {
  if (!State().list.isEmpty()) return State().list.first();
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  // The fixed name is used when no arguments were set and no Qt application exists.
  return QStringLiteral("Tarvelo");
}

QStringList TProcess::Arguments() {
  return State().list.mid(1);
}

int& TProcess::Argc() {
  // Returns a reference because the Qt application object keeps a reference to argc.
  return State().argc;
}

char** TProcess::Argv() {
  return State().argv.data();
}

int TProcess::ExitCode() {
  return State().exitCode;
}

void TProcess::SetExitCode(int code) {
  State().exitCode = code;
}

bool TProcess::IsGUIMode() {
  return State().guiMode;
}

void TProcess::SetGUIMode(bool on) {
  State().guiMode = on;
}
