/*
 * Sets up the environment that the UI wizard tests run in. Each TBench builds the sample SQLite
 * database in its temporary folder, logs on through the database part's factories, puts those
 * factories and the session factory in the global stores, and installs TRecordingDialogs as the
 * user dialogs. Its destructor sets all of those globals back to null, so destroying one bench
 * while another lives leaves the globals empty. TRecordingDialogs answers prompts from queues, and
 * Later, WaitFor and Click drive the event loop as a user would.
 */
#include "wizard_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "app/app_parts.h"
#include "db/db_convert_global_store.h"
#include "db/db_convert_object_factory.h"
#include "db/db_global_store.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "real_readers.h"

namespace uitest {

void TRecordingDialogs::ShowMessage(QWidget*, TKind, const QString&, const QString& text) {
  Messages.append(text);
}

bool TRecordingDialogs::Confirm(QWidget*, const QString&, const QString& text, bool) {
  Questions.append(text);
  // Each answer is used once, from the front: with {true, false} queued, the first Confirm returns
  // true, the second false, and any later one false.
  return YesNoAnswers.isEmpty() ? false : YesNoAnswers.takeFirst();
}

bool TRecordingDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value) {
  Questions.append(caption + ": " + prompt);
  // An empty queue returns false and leaves value untouched, as a cancelled input box does.
  if (InputAnswers.isEmpty()) return false;
  value = InputAnswers.takeFirst();
  return true;
}

// SaveFileName, OpenFileName and ExistingFolder take from the one FileAnswers queue, so answers
// must be queued in the order those dialogs appear.
QString TRecordingDialogs::SaveFileName(QWidget*, const QString& caption, const QString&,
                                        const QString&, const QString&) {
  Questions.append(caption);
  return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
}

QString TRecordingDialogs::OpenFileName(QWidget*, const QString& caption, const QString&,
                                        const QString&, const QString&) {
  Questions.append(caption);
  return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
}

QString TRecordingDialogs::ExistingFolder(QWidget*, const QString& caption, const QString&) {
  Questions.append(caption);
  return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
}

namespace {
// Each bench starts as a new user: no remembered folders or other settings.
void ForgetSettings() {
  QSettings(QStringLiteral("Corvanta"), QStringLiteral("Tarvelo")).clear();
}
}  // namespace

TBench::TBench(const QString& extraSql) : FDialogs(std::make_shared<TRecordingDialogs>()) {
  ForgetSettings();
  // The folder path is single-quoted for the shell, and the script's output is discarded.
  testsupport::RunCommand("/usr/bin/python3 '" TARVELO_TEST_SUPPORT_DIR
                          "/../../sample/make_sample.py' '" +
                          QFile::encodeName(FFolder.path()).toStdString() + "' >/dev/null");
  FDatabase = FFolder.file("tarvelo_sample.db");
  // The extra SQL runs after the sample is built and before the logon, so the logon already sees
  // its changes.
  if (!extraSql.isEmpty())
    testsupport::RunCommand("sqlite3 '" + QFile::encodeName(FDatabase).toStdString() + "' \"" +
                            extraSql.toStdString() + "\"");
  LogOn("Sqlite", {"database=" + FDatabase});
}

TBench::TBench(const QString& dbKind, const QStringList& logonParams)
    : FDialogs(std::make_shared<TRecordingDialogs>()) {
  ForgetSettings();
  testsupport::RunCommand("/usr/bin/python3 '" TARVELO_TEST_SUPPORT_DIR
                          "/../../sample/make_sample.py' '" +
                          QFile::encodeName(FFolder.path()).toStdString() + "' >/dev/null");
  FDatabase = FFolder.file("tarvelo_sample.db");
  LogOn(dbKind, logonParams);
}

void TBench::LogOn(const QString& dbKind, const QStringList& logonParams) {
  IDBFramePart* db = TAppParts::DBPart();
  FDBFactory = db->NewDBObjectFactory(dbKind);
  // A failed logon throws before any global store or the dialogs are set.
  if (!FDBFactory->GetLogon().LogonFromParams(logonParams))
    throw Exception("Can not log on to the test database");
  FConvertFactory = db->NewDBConvertObjectFactory();
  // The convert factory is bound to the logged-on connection before it is published.
  db->BindToConnection(*FConvertFactory, *FDBFactory);
  FSessionFactory = TAppParts::SessionPart()->NewQuendrySessionObjectFactory();
  // One factory serves as both source and destination.
  TDBGlobalStore::SourceDBObjectFactory = FDBFactory.get();
  TDBGlobalStore::DestDBObjectFactory = FDBFactory.get();
  TDBConvertGlobalStore::SourceConvertObjectFactory = FConvertFactory.get();
  TDBConvertGlobalStore::DestConvertObjectFactory = FConvertFactory.get();
  TConvertGlobalStore::SessionObjectFactory = FSessionFactory.get();
  // The bench keeps its own shared pointer, so Dialogs() stays valid while the bench lives.
  TUserDialogs::Set(FDialogs);
}

TBench::~TBench() {
  TUserDialogs::Set(nullptr);
  TConvertGlobalStore::SessionObjectFactory = nullptr;
  // ConvertType is cleared as well, so a type set during one test cannot reach the next bench.
  TConvertGlobalStore::ConvertType = nullptr;
  TDBConvertGlobalStore::SourceConvertObjectFactory = nullptr;
  TDBConvertGlobalStore::DestConvertObjectFactory = nullptr;
  TDBGlobalStore::SourceDBObjectFactory = nullptr;
  TDBGlobalStore::DestDBObjectFactory = nullptr;
}

// With qApp as the context, the step runs whenever the running event loop next handles timers,
// including a loop inside a modal run.
void Later(std::function<void()> step, int delayMs) {
  QTimer::singleShot(delayMs, qApp, std::move(step));
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  // Events are processed in slices of at most 20 ms until done holds or the timeout passes.
  while (!done() && timer.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // done is checked once more, so a condition met at the deadline still counts.
  return done();
}

void Click(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

int RunTarvelo(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"), arguments);
  // Waits at most 300000 ms, which is five minutes, before the exit code is read.
  process.waitForFinished(300000);
  return process.exitCode();
}

}  // namespace uitest
