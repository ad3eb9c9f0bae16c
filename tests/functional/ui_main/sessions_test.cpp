// Sessions and batch scripts through the real dialogs: a changed session saved
// through the session manager when its wizard closes, and a batch script created from the main
// window and run.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include "app/convert_app.h"
#include "batch/batch_ui.h"
#include "batch/session_manager.h"
#include "db/db_global_store.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/session/convert_session.h"
#include "engine/session/recent_file_list.h"
#include "ui/batch/batch_file_create_dlg.h"
#include "ui/framework/file_name_edit.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_facade.h"
#include "ui/main/main_form.h"
#include "ui/session/batch_ui_dialogs.h"
#include "ui/session/session_save_dlg.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// What a closing wizard asks of the session manager: whether to save, then the save.
bool CloseQuery(TConvertSession& session) {
  TSessionManager* manager = TConvertApp::GetInstance().SessionManager();
  if (manager->CheckSave(session)) manager->SaveSession(session);
  return true;
}

QByteArray ReadAll(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Replace(const QString& file, const QByteArray& from, const QByteArray& to) {
  QByteArray content = ReadAll(file);
  ASSERT_TRUE(content.contains(from));
  content.replace(from, to);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(content);
}

class Sessions : public InteractiveRun {
 protected:
  // Loading a session reads its source from the database: log on to the sample.
  void LogonToSample() {
    TDBFacade::SwitchKind("Sqlite");
    ASSERT_TRUE(TDBGlobalStore::SourceDBObjectFactory->GetLogon().LogonFromParams(
        {"database=" + SampleDatabase()}));
  }
};

TEST_F(Sessions, ChangedSessionIsSavedWhenTheWizardCloses) {
  const QString file = folder.file("customers.uld");
  ASSERT_TRUE(QFile::copy(SampleSession("customers.uld"), file));
  LogonToSample();
  std::unique_ptr<TConvertSession> session =
      TConvertGlobalStore::SessionObjectFactory->OpenConvertSession(file);
  // Unchanged: closes without a question.
  EXPECT_TRUE(CloseQuery(*session));
  EXPECT_TRUE(dialogs->Questions.isEmpty());

  // The file changed under the session: asked, saved under a new bare name.
  Replace(file, "SheetName=Customers", "SheetName=Clients");
  ModalScript script;
  QString description;
  script.Then([&description](QWidget* modal) {
    auto* dialog = qobject_cast<TSessionSaveDlg*>(modal);
    ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
    description = dialog->lblDescription->text();
    dialog->edtSessionFile->setText("my customers");
    Click(dialog->btnOK);
  });
  EXPECT_TRUE(CloseQuery(*session));
  ASSERT_TRUE(script.Finish());
  ASSERT_EQ(dialogs->Questions.size(), 1);
  EXPECT_EQ(dialogs->Questions[0], "Save changed session now?\r\n" + file);
  EXPECT_EQ(description, "Save Session (" + file + ")");
  const QString saved = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                        "/Tarvelo/my_customers.uld";
  EXPECT_EQ(session->GetFileName(), saved);
  EXPECT_TRUE(ReadAll(saved).contains("SheetName=Customers"));
  // The file did not exist: nothing to keep a copy of.
  EXPECT_FALSE(QFileInfo::exists(saved + ".bak"));
  EXPECT_EQ(TRecentFileList("TableSessions").Items().value(0), saved);
}

TEST_F(Sessions, AnsweringYesThenCancellingStillCloses) {
  const QString file = folder.file("customers.uld");
  ASSERT_TRUE(QFile::copy(SampleSession("customers.uld"), file));
  LogonToSample();
  std::unique_ptr<TConvertSession> session =
      TConvertGlobalStore::SessionObjectFactory->OpenConvertSession(file);
  Replace(file, "SheetName=Customers", "SheetName=Clients");
  ModalScript script;
  script.Then([](QWidget* modal) {
    auto* dialog = qobject_cast<TSessionSaveDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    // An empty name is refused and keeps the dialog open; then Cancel.
    dialog->edtSessionFile->setText("  ");
    dialog->CheckAndClose(false);
    EXPECT_TRUE(dialog->isVisible());
    Click(dialog->btnCancel);
  });
  EXPECT_TRUE(CloseQuery(*session));
  ASSERT_TRUE(script.Finish());
  EXPECT_EQ(dialogs->Messages, QStringList({"Please choose/enter session file."}));
  EXPECT_EQ(session->GetFileName(), file);
  EXPECT_TRUE(ReadAll(file).contains("SheetName=Clients"));
}

// The real dialogs, with the batch file calling the built program instead of
// the test program.
class BuiltProgramBatchUi : public TBatchUiDialogs {
 public:
  bool ExecuteBatchFileDialog(TLogonBatchOptions& options) override {
    TLogonBatchFileCreateDlg dialog;
    dialog.SetExecutablePath(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"));
    return dialog.Execute(options);
  }
};

TEST_F(Sessions, BatchScriptCreatedFromTheMainWindowRuns) {
  TBatchUi::Set(std::make_shared<BuiltProgramBatchUi>());
  const QString session = folder.file("customers.uld");
  ASSERT_TRUE(QFile::copy(SampleSession("customers.uld"), session));
  const QString workbook = folder.file("customers.xlsx");
  Replace(session, QFileInfo(SampleFolder() + "/workbooks/customers.xlsx").filePath().toUtf8(),
          workbook.toUtf8());

  ModalScript script;
  SqliteLogonStep(script, SampleDatabase());
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());

  const QString batch = folder.file("customers.sh");
  const QString log = folder.file("customers.log");
  struct Shown {
    QString Kind, Connection;
  } shown;
  ModalScript batchScript;
  // First with the log file missing: nothing is written and the dialog stays,
  // with what was typed, the focus on the log file; then it is mended.
  batchScript.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<TLogonBatchFileCreateDlg*>(modal);
    ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
    EXPECT_TRUE(dialog->edtSessionFile->text().isEmpty());
    EXPECT_TRUE(dialog->btnSchedule->isVisible());
    dialog->edtSessionFile->setText(session);
    dialog->edtBatchFile->setText(folder.file("customers"));
    Click(dialog->btnOK);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs->Messages.isEmpty(); }, 10000));
    EXPECT_EQ(dialogs->Messages, QStringList({"Please enter log file name."}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->edtSessionFile->text(), session);
    EXPECT_TRUE(dialog->edtLogFile->hasFocus());
    EXPECT_FALSE(QFileInfo::exists(batch));
    EXPECT_FALSE(ReadAll(session).contains("[SourceDB]"));

    dialogs->Messages.clear();
    shown = {dialog->lblSourceKind->text(), dialog->lblSourceConnection->text()};
    dialog->edtLogFile->setText(log);
    Click(dialog->btnOK);
  });
  form.Action("actCreateBatchFile")->trigger();
  ASSERT_TRUE(batchScript.Finish());
  EXPECT_EQ(shown.Kind, "SQLite (Source DB)");
  EXPECT_EQ(shown.Connection, " sqlite_database=\"" + SampleDatabase() + "\"");
  EXPECT_EQ(dialogs->Messages, QStringList({"File " + batch + " Created."}));
  ASSERT_EQ(dialogs->OpenedUrls.size(), 1);
  EXPECT_EQ(dialogs->OpenedUrls[0].toLocalFile(), batch);
  EXPECT_TRUE(ReadAll(session).contains("[SourceDB]"));
  EXPECT_EQ(ReadAll(batch), "#!/bin/sh\n\"" TARVELO_BINARY_DIR "/src/tarvelo\"  session=\"" +
                                session.toUtf8() + "\" logfile=\"" + log.toUtf8() + "\"\n");

  QProcess run;
  run.start(batch, {});
  ASSERT_TRUE(run.waitForFinished(120000));
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString()
                               << ReadAll(log).toStdString();
  EXPECT_TRUE(QFileInfo::exists(workbook));
  EXPECT_TRUE(ReadAll(log).contains("Total Convert Records: 500")) << ReadAll(log).toStdString();
}

}  // namespace
}  // namespace uitest
