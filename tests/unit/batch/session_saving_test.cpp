// Saving sessions from the user interface, below the windows: the checks of
// the "Save Session" dialog, the question and the dialog run through the batch
// layer's window seam, the session manager's hand-over to the batch-file
// dialog, and the masked connection text of that dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "batch/batch_options.h"
#include "batch/batch_ui.h"
#include "batch/logon_batch_file_creator.h"
#include "batch/session_file_name.h"
#include "batch/session_manager.h"
#include "batch/session_saver.h"
#include "db/ms_sql_db_logon_option.h"
#include "engine/session/task_session.h"
#include "qt_test_support.h"

namespace {

using testsupport::FailureOf;

// A session whose content is one text, saved as that text.
class TextSession : public TTaskSession {
 public:
  // Content is the whole file text, Default is what GetDefaultName returns for the question and
  // the dialog title, and Blank is what IsBlank reports.
  QString Content = "a";
  QString Default = "From : t\r\nTo : w.xlsx";
  bool Blank = false;

  // The base save runs first and DumpToFile then truncates and rewrites the file, so what ends up
  // on disk is exactly Content.
  void SaveToFile(const QString& fileName) override {
    TTaskSession::SaveToFile(fileName);
    DumpToFile(fileName);
  }
  // Content is reloaded only when the file opens; a missing file leaves the current text in place.
  void LoadFromFile(const QString& fileName) override {
    TTaskSession::LoadFromFile(fileName);
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) Content = QString::fromUtf8(file.readAll());
  }
  // Two sessions count as the same when their texts are equal; other is taken to be a TextSession.
  bool SameAs(const TTaskSession& other) const override {
    return static_cast<const TextSession&>(other).Content == Content;
  }
  void DumpToFile(const QString& fileName) override {
    QFile file(fileName);
    // On failure ASSERT_TRUE only returns from this helper; the failure is recorded and the
    // calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Content.toUtf8());
  }
  bool IsBlank() const override { return Blank; }
  std::unique_ptr<TTaskSession> NewOfSameType() const override {
    return std::make_unique<TextSession>();
  }
  QString GetDefaultName() const override { return Default; }
};

// Answers the batch layer's windows as a script says, and records what it was shown.
class ScriptedUi : public IBatchUi {
 public:
  // Answer is given to every yes/no question, MakeBatch is copied into each accepted save request,
  // and the three lists record what each window was shown, in call order.
  bool Answer = true;
  QString SaveAs;  // empty: the save dialog is cancelled
  bool MakeBatch = false;
  QStringList Questions;
  QList<TSessionSaveRequest> SaveRequests;
  QStringList BatchSessions;

  bool ConfirmYesNo(const QString& text) override {
    Questions << text;
    return Answer;
  }
  bool ExecuteSessionSaveDialog(TSessionSaveRequest& request) override {
    // The request is recorded before the file name is filled in, so a test sees exactly what the
    // save layer prefilled.
    SaveRequests << request;
    if (SaveAs.isEmpty()) return false;
    request.FileName = SaveAs;
    request.MakeBatchFile = MakeBatch;
    return true;
  }
  bool ExecuteBatchFileDialog(TLogonBatchOptions& options) override {
    // Each batch dialog is recorded as the session, log and batch names joined by "|", and is
    // always accepted.
    BatchSessions << options.FSessionFile + "|" + options.FLogFile + "|" + options.FBatchFile;
    return true;
  }
};

class SessionSaving : public ::testing::Test {
 protected:
  // The scripted windows are installed into the batch layer before each test; TearDown sets null
  // again so tests outside the fixture see no windows.
  void SetUp() override {
    ui = std::make_shared<ScriptedUi>();
    TBatchUi::Set(ui);
    // The filter and the "uld" extension given here are what the save dialog request is expected
    // to carry in the tests below.
    session.SetFileSetting({"TestSessions", "Export From Table Session(*.uld)|*.uld", "uld", ""});
  }
  void TearDown() override { TBatchUi::Set(nullptr); }

  std::shared_ptr<ScriptedUi> ui;
  TextSession session;
  testsupport::TempFolder folder;
};

// Bare names are completed into a Tarvelo folder under the user's writable documents location.
QString Documents() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Tarvelo";
}

TEST(SessionFileName, CompletesBareNamesIntoTheDocumentsFolder) {
  testsupport::TempFolder folder;
  struct Case {
    QString Typed, Ext, Expected;
  };
  // Blanks around a name are trimmed and an inner blank becomes "_", a name with any suffix keeps
  // it even when it differs from the default extension, and a full path keeps its blank and gets
  // the extension only when it has none.
  const Case cases[] = {
      {"  my orders ", "uld", Documents() + "/my_orders.uld"},
      {"report.ulq", "uld", Documents() + "/report.ulq"},
      {folder.file("with blank"), "uls", folder.file("with blank.uls")},
      {folder.file("kept.ula"), "uld", folder.file("kept.ula")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    EXPECT_EQ(CompleteSessionFileName(c.Typed, c.Ext), c.Expected);
    // Only checked: the save writes the file, so nothing is there to back up.
    EXPECT_FALSE(QFileInfo::exists(c.Expected));
  }
  // Completing names creates nothing, not even a hidden file, in the folder the paths point into.
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(SessionFileName, ExistingFileIsLeftAlone) {
  testsupport::TempFolder folder;
  QFile file(folder.file("old.uld"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Unload]\n");
  file.close();
  // An existing file's name comes back unchanged, and the reread below shows its content was not
  // touched.
  EXPECT_EQ(CompleteSessionFileName(folder.file("old.uld"), "uld"), folder.file("old.uld"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[Unload]\n");
}

TEST(SessionFileName, FailuresSayWhy) {
  // Blank input fails with a request to choose a file; a path in a folder that does not exist
  // fails with a message naming the path, then the reason, then the advice, and creates nothing.
  EXPECT_EQ(FailureOf([] { CompleteSessionFileName("   ", "uld"); }),
            "Please choose/enter session file.");
  const QString missing = "/nonexistent-folder-of-tarvelo/s.uld";
  const QString message = FailureOf([&] { CompleteSessionFileName(missing, "uld"); });
  EXPECT_TRUE(message.startsWith("Can not create Session file \"" + missing + "\": "))
      << message.toStdString();
  EXPECT_TRUE(message.endsWith(", please select another file.")) << message.toStdString();
  EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SessionSaving, NeedSaveAsksOnlyForAChangedSession) {
  // A new session with a source and a destination asks.
  ui->Answer = true;
  // NeedSave asks through the window seam and returns the answer; an unsaved session is named in
  // the question by its default name.
  EXPECT_TRUE(TSessionSaver(session).NeedSave());
  ASSERT_EQ(ui->Questions.size(), 1);
  EXPECT_EQ(ui->Questions[0], "Save changed session now?\r\nFrom : t\r\nTo : w.xlsx");

  // No is no.
  ui->Answer = false;
  EXPECT_FALSE(TSessionSaver(session).NeedSave());

  // A session equal to its file, and a blank one, are not asked about.
  ui->Questions.clear();
  // Right after saving, the session matches its file, so no question is asked.
  session.SaveToFile(folder.file("same.uld"));
  ui->Answer = true;
  EXPECT_FALSE(TSessionSaver(session).NeedSave());
  TextSession blank;
  blank.Blank = true;
  EXPECT_FALSE(TSessionSaver(blank).NeedSave());
  EXPECT_TRUE(ui->Questions.isEmpty());

  // A change against the file asks, naming the file.
  session.Content = "b";
  EXPECT_TRUE(TSessionSaver(session).NeedSave());
  ASSERT_EQ(ui->Questions.size(), 1);
  EXPECT_EQ(ui->Questions[0], "Save changed session now?\r\n" + folder.file("same.uld"));
}

TEST_F(SessionSaving, SaveDialogIsFilledFromTheSessionAndSavesWhereItSays) {
  const QString target = folder.file("orders.uld");
  ui->SaveAs = target;
  TSessionManager manager(nullptr);
  EXPECT_TRUE(manager.SaveSession(session));
  ASSERT_EQ(ui->SaveRequests.size(), 1);
  const TSessionSaveRequest& request = ui->SaveRequests[0];
  // The "\r\n" of the default name becomes two blanks in the dialog title: "From : t\r\nTo :
  // w.xlsx" gives "From : t  To : w.xlsx".
  EXPECT_EQ(request.Description, "Save Session (From : t  To : w.xlsx)");
  EXPECT_EQ(request.DefaultExt, "uld");
  EXPECT_EQ(request.Filter, "Export From Table Session(*.uld)|*.uld");
  // The first save offers no file name because the session has none yet.
  EXPECT_TRUE(request.FileName.isEmpty());
  EXPECT_EQ(session.GetFileName(), target);
  EXPECT_EQ(session.RecentList().Items().value(0), target);

  // Saving again over it keeps the old content as .bak.
  session.Content = "second";
  EXPECT_TRUE(manager.SaveSession(session));
  EXPECT_EQ(ui->SaveRequests[1].FileName, target);
  QFile backup(target + ".bak");
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  EXPECT_EQ(backup.readAll(), "a");
}

TEST_F(SessionSaving, CancelledDialogSavesNothing) {
  TSessionManager manager(nullptr);
  // SaveAs is empty, so the scripted dialog cancels; SaveSession returns false and the session
  // keeps no file name.
  EXPECT_FALSE(manager.SaveSession(session));
  EXPECT_TRUE(session.GetFileName().isEmpty());
}

// The manager hands a saved file to the batch creator only when the save dialog's MakeBatchFile is
// set; the batch dialog then sees the session name, its .log name and the default batch extension.
TEST_F(SessionSaving, BatchButtonOpensTheBatchDialogForTheSavedFile) {
  TLogonBatchFileCreator creator(nullptr, nullptr);
  TSessionManager manager(&creator);
  ui->SaveAs = folder.file("orders.uld");
  ui->MakeBatch = false;
  ASSERT_TRUE(manager.SaveSession(session));
  EXPECT_TRUE(ui->BatchSessions.isEmpty());
  ui->MakeBatch = true;
  ASSERT_TRUE(manager.SaveSession(session));
  ASSERT_EQ(ui->BatchSessions.size(), 1);
  EXPECT_EQ(ui->BatchSessions[0], folder.file("orders.uld") + "|" + folder.file("orders.log") +
                                      "|" +
                                      folder.file("orders." + TBatchOptions::DefaultExtension()));
}

TEST(BatchFileCreator, WithoutWindowsNothingIsShownAndNothingWritten) {
  TBatchUi::Set(nullptr);
  TLogonBatchFileCreator creator(nullptr, nullptr);
  // With no windows installed, CreateBatchFile returns false and a yes/no question is answered no.
  EXPECT_FALSE(creator.CreateBatchFile());
  EXPECT_FALSE(TBatchUi::ConfirmYesNo("?"));
}

TEST(MaskPassword, OnlyThePasswordValueIsHidden) {
  TMsSqlDBLogonOption option;
  option.FServer = "db.example";
  option.FPort = "1433";
  option.FDatabase = "shop";
  option.FUsername = "sa";
  option.FPassword = "s3cret word";
  option.FAuthentication = "SQL Server Authentication";
  // The command-line text starts with a blank and quotes every value, in the order username,
  // password, server, port, database and auth.
  const QString masked = MaskPassword(option.GetCmdLineParams());
  EXPECT_FALSE(masked.contains("s3cret")) << masked.toStdString();
  EXPECT_EQ(masked,
            " mssql_username=\"sa\" mssql_password=\"******\" mssql_server=\"db.example\" "
            "mssql_port=\"1433\" mssql_database=\"shop\" mssql_auth=\"SQL Server Authentication\"");
  // A text without a password argument comes back unchanged.
  EXPECT_EQ(MaskPassword(" database=\"/x.db\""), " database=\"/x.db\"");
}

}  // namespace
