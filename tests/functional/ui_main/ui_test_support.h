#pragma once
// Driving the interactive program in tests: the application object as the
// program makes it, scripted answers for message boxes and file dialogs, steps
// run on modal dialogs as they appear, and the sample SQLite database.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "qt_test_support.h"
#include "ui/framework/user_dialogs.h"

class QComboBox;
class QTreeWidgetItem;
class TSqlForm;

namespace uitest {

// Message boxes, questions, input boxes and file dialogs answered from queues;
// everything shown is recorded.
class ScriptedDialogs : public IUserDialogs {
 public:
  QStringList Messages;
  QStringList Questions;
  QList<bool> Answers;      // empty: true
  QStringList FilesToOpen;  // empty: cancelled
  QStringList FilesToSave;
  QStringList FoldersToChoose;
  QStringList InputAnswers;  // empty: cancelled
  QStringList InputCaptions;
  QStringList InputPrompts;
  QList<QUrl> OpenedUrls;
  bool OpenSucceeds = true;  // false: no program takes what is opened

  void ShowMessage(QWidget*, TKind, const QString&, const QString& text) override {
    Messages << text;
  }
  bool Confirm(QWidget*, const QString&, const QString& text, bool) override {
    Questions << text;
    return Answers.isEmpty() ? true : Answers.takeFirst();
  }
  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override {
    InputCaptions << caption;
    InputPrompts << prompt;
    if (InputAnswers.isEmpty()) return false;
    value = InputAnswers.takeFirst();
    return true;
  }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&,
                       const QString&) override {
    return FilesToOpen.isEmpty() ? QString() : FilesToOpen.takeFirst();
  }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&,
                       const QString&) override {
    return FilesToSave.isEmpty() ? QString() : FilesToSave.takeFirst();
  }
  QString ExistingFolder(QWidget*, const QString&, const QString&) override {
    return FoldersToChoose.isEmpty() ? QString() : FoldersToChoose.takeFirst();
  }
  bool OpenDocument(const QString& path) override {
    OpenedUrls << QUrl::fromLocalFile(path);
    return OpenSucceeds;
  }
  bool OpenUrl(const QUrl& url) override {
    OpenedUrls << url;
    return OpenSucceeds;
  }
};

// Steps run, in order, on the modal dialogs that appear: each step gets the
// next new modal widget. Buttons are clicked through the event loop (Click),
// so a step never blocks in a nested dialog.
class ModalScript : public QObject {
 public:
  ModalScript();
  void Then(std::function<void(QWidget*)> step);
  bool Done() const { return FSteps.isEmpty(); }
  // Waits until every step ran and no modal dialog is left open.
  [[nodiscard]] bool Finish(int timeoutMs = 20000);

 private:
  void Poll();
  QList<std::function<void(QWidget*)>> FSteps;
  QTimer FTimer;
  // The dialog last handled; a QPointer, so a new dialog made where a freed one
  // lived is still seen as new.
  QPointer<QWidget> FLast;
};

void Click(QAbstractButton* button);
template <class T>
T* Find(QWidget* parent, const QString& name) {
  T* found = parent->findChild<T*>(name);
  EXPECT_NE(found, nullptr) << "no " << name.toStdString();
  return found;
}

// Logs on to a SQLite file through the logon dialog, as the next step.
void SqliteLogonStep(ModalScript& script, const QString& database);

// The texts of a tree item's children, and of a combo box's items.
QStringList Children(QTreeWidgetItem* item);
QStringList Items(const QComboBox* combo);

// A failed run of the SQL window: its message panel shows, in red, one line
// for each error, holding that error's text, then the affected total and the
// time of the run, and nothing else.
void ExpectErrors(TSqlForm& form, const QStringList& errors, int affected = 0);

// The sample database and its sessions, built once per test program by
// sample/make_sample.py.
QString SampleFolder();
QString SampleDatabase();
QString SampleSession(const QString& name);

// The application object of an interactive run, with the program's classes
// registered once, fresh settings, the start dialog switched off and scripted
// dialogs installed; freed at the end of the test.
class InteractiveRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<ScriptedDialogs> dialogs;
  QStringList reports;  // messages of the exception report
  testsupport::TempFolder folder;
};

}  // namespace uitest
