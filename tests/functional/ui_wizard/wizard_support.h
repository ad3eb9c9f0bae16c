#pragma once
// The interactive program's test bench: the sample SQLite database logged on
// through the program's own factories (as the main window does after a logon),
// the program's session object factory in the global store, and a recording
// stand-in for message boxes, questions and file dialogs.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

#include "base/owned.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "qt_test_support.h"
#include "ui/framework/user_dialogs.h"

class TDBObjectFactory;
class TDBConvertObjectFactory;
class QWidget;

namespace uitest {

// Records what the program shows and answers from queues (an empty queue
// answers No / cancels). Actions queued with OnMessage run inside the message
// box call, as a user would react to it.
class TRecordingDialogs : public IUserDialogs {
 public:
  void ShowMessage(QWidget* parent, TKind kind, const QString& title, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& title, const QString& text, bool okCancel) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
  QString SaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                       const QString& filter, const QString& defaultExt) override;
  QString OpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                       const QString& filter, const QString& defaultExt) override;
  QString ExistingFolder(QWidget* parent, const QString& title, const QString& folder) override;
  bool OpenDocument(const QString& path) override {
    Opened.append(path);
    return OpenSucceeds;
  }

  QStringList Messages;
  QStringList Questions;
  QStringList Opened;
  bool OpenSucceeds = true;  // false: no program takes what is opened
  QList<bool> YesNoAnswers;
  QStringList FileAnswers;
  QStringList InputAnswers;
};

// The sample database (sample/make_sample.py) logged on; factories in the
// global stores; the recording dialogs installed. Undone on destruction.
class TBench {
 public:
  explicit TBench(const QString& extraSql = QString());
  // Logged on to another database kind (the sample is still built for the
  // sessions' sake): "MsSql" with the command line's mssql_* parameters.
  TBench(const QString& dbKind, const QStringList& logonParams);
  ~TBench();

  QString Database() const { return FDatabase; }
  QString File(const QString& name) const { return FFolder.file(name); }
  TRecordingDialogs& Dialogs() { return *FDialogs; }
  TConvertSessionObjectFactory& SessionFactory() { return *FSessionFactory; }

 private:
  void LogOn(const QString& dbKind, const QStringList& logonParams);

  testsupport::TempFolder FFolder;
  QString FDatabase;
  std::shared_ptr<TRecordingDialogs> FDialogs;
  TOwned<TDBObjectFactory> FDBFactory;
  TOwned<TDBConvertObjectFactory> FConvertFactory;
  TOwned<TConvertSessionObjectFactory> FSessionFactory;
};

// Runs `step` from the event loop as soon as the loop is idle — how a test
// acts inside a modal run.
void Later(std::function<void()> step, int delayMs = 0);
// Spins the event loop until `done` holds or the time is up; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 60000);
// Clicks a push button the way a user does.
void Click(QWidget* button);

// The built tarvelo binary with the arguments; its exit code.
int RunTarvelo(const QStringList& arguments);

// A wizard whose pages are shown and clicked without its modal run.
template <class TWizard>
struct TOpenWizard {
  TOpenWizard(TBench& bench, const QString& convertType)
      : Type(TConvertTypeOptions::CreateForConvertType(convertType)),
        Wizard(TakeAs<TWizard>(bench.SessionFactory().NewWizard(*Type), "TObject")) {
    Wizard->Window()->show();
  }
  ~TOpenWizard() { Wizard->Window()->hide(); }
  std::unique_ptr<TConvertTypeOptions> Type;
  std::unique_ptr<TWizard> Wizard;
};

}  // namespace uitest
