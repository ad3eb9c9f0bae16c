/*
 * Support for the interactive tests. ModalScript checks for the active modal widget every 15 ms
 * and gives each newly seen one to the next queued step. Click defers a press through the event
 * loop, so a step returns before a nested dialog starts blocking. InteractiveRun builds the
 * application with cleared settings, scripted dialogs and collected exception reports, then frees
 * it and fails the test if any report arrived. The sample data is built once per test program by a
 * Python script.
 */
#include "ui_test_support.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidgetItem>

#include "app/app.h"
#include "app/app_settings.h"
#include "app/convert_app.h"
#include "app/core_registration.h"
#include "app/tarvelo.h"
#include "logging/exception_report.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/register_ui_classes.h"
#include "ui/sql/sql_form.h"

namespace uitest {

ModalScript::ModalScript() {
  FTimer.setInterval(15);
  connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
  FTimer.start();
}

void ModalScript::Then(std::function<void(QWidget*)> step) {
  FSteps << std::move(step);
}

// With no visible modal, FLast is cleared, so a dialog that reopens is treated as new. A modal
// that was already handled, or one that appears after the last step, is left alone.
void ModalScript::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) {
    FLast = nullptr;
    return;
  }
  if (modal == FLast || FSteps.isEmpty()) return;
  FLast = modal;
  std::function<void(QWidget*)> step = FSteps.takeFirst();
  step(modal);
}

bool ModalScript::Finish(int timeoutMs) {
  return QTest::qWaitFor([this] { return Done() && !QApplication::activeModalWidget(); },
                         timeoutMs);
}

void Click(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  // The click is queued rather than made here: a modal dialog it opens would otherwise run its
  // loop inside this step and stall the script.
  QTimer::singleShot(0, button, &QAbstractButton::click);
}

QString SampleFolder() {
  static testsupport::TempFolder folder;
  // The flag is set before the script runs, so a failed build is reported once and not retried by
  // later calls.
  static bool built = false;
  if (!built) {
    built = true;
    const QString script = QStringLiteral(TARVELO_TEST_SUPPORT_DIR "/../../sample/make_sample.py");
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {script, folder.path()});
    process.waitForFinished(120000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  }
  return folder.path();
}

QString SampleDatabase() {
  return SampleFolder() + QStringLiteral("/tarvelo_sample.db");
}

QString SampleSession(const QString& name) {
  return SampleFolder() + QStringLiteral("/sessions/") + name;
}

void InteractiveRun::SetUp() {
  TExceptionReport::SetHandler([this](const QString& message) { reports << message; });
  for (const char* application : {"Tarvelo", "SqliteList", "SqlServerList"})
    QSettings(QStringLiteral("Corvanta"), QString::fromLatin1(application)).clear();
  TAppSettings::SetNotShowLaunch(true);
  dialogs = std::make_shared<ScriptedDialogs>();
  // The scripted dialogs are installed before the application object is made, so anything shown
  // while it is being made is answered from the queues.
  TUserDialogs::Set(dialogs);
  TApp::SetProcessArguments(QStringList{QStringLiteral("tarvelo")});
  TTarvelo::GetInstance();
}

void InteractiveRun::TearDown() {
  // The application is freed while the scripted dialogs are still installed. Only then are the
  // dialogs and the report handler removed.
  TConvertApp::FreeInstance();
  TUserDialogs::Set(nullptr);
  TExceptionReport::SetHandler(nullptr);
  EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

QStringList Children(QTreeWidgetItem* item) {
  QStringList names;
  for (int i = 0; item && i < item->childCount(); ++i) names << item->child(i)->text(0);
  return names;
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

void SqliteLogonStep(ModalScript& script, const QString& database) {
  script.Then([database](QWidget* modal) {
    auto* form = qobject_cast<TSQLiteLogonForm*>(modal);
    ASSERT_NE(form, nullptr) << modal->metaObject()->className();
    form->edtDatabase->setText(database);
    Click(form->btnConnect);
  });
}

void ExpectErrors(TSqlForm& form, const QStringList& errors, int affected) {
  EXPECT_TRUE(form.InfoIsRed());
  EXPECT_TRUE(form.pnlInfo->isVisibleTo(&form));
  QStringList lines = form.InfoText().split('\n');
  // Blank lines are dropped first. With two errors, four lines must remain: error one, error two,
  // "N Affected", then the time ending in " seconds. ".
  lines.removeAll(QString());
  ASSERT_EQ(lines.size(), errors.size() + 2) << form.InfoText().toStdString();
  for (int i = 0; i < errors.size(); ++i)
    EXPECT_TRUE(lines[i].contains(errors[i])) << form.InfoText().toStdString();
  EXPECT_EQ(lines[errors.size()], QString::number(affected) + " Affected");
  EXPECT_TRUE(lines.last().endsWith(" seconds. ")) << form.InfoText().toStdString();
}

}  // namespace uitest
