// The Source pages against a database with schemas: the SQL Server stand-in
// (the TDS test server) logged on as the main window logs on. A schema switch
// on the table page and on the table list page, and saved names the database
// no longer has.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>

#include "base/ini_file.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "tds_test_server.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/view_configuration.h"
#include "ui/pages/open_table_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/wizard_window.h"
#include "wizard_support.h"

using uitest::Click;

namespace {

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

QStringList Column(QTableWidget* grid, int column) {
  QStringList texts;
  for (int row = 0; row < grid->rowCount(); ++row) texts << grid->item(row, column)->text();
  return texts;
}

class SqlServerSourcePages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FServer = std::make_unique<testsupport::TdsTestServer>(
        testsupport::TdsTestServer::FixturePath("shop.json"));
  }
  static void TearDownTestSuite() { FServer.reset(); }

  void SetUp() override {
    FBench = std::make_unique<uitest::TBench>(
        "MsSql",
        QStringList{"mssql_server=127.0.0.1", "mssql_port=" + QString::number(FServer->port()),
                    "mssql_database=" + FServer->database(), "mssql_auth=server",
                    "mssql_username=" + FServer->user(), "mssql_password=" + FServer->password()});
  }

  template <class TWizard>
  std::unique_ptr<TWizard> NewWizard(const QString& convertType) {
    FType = TConvertTypeOptions::CreateForConvertType(convertType);
    auto wizard = TakeAs<TWizard>(FBench->SessionFactory().NewWizard(*FType), "TObject");
    wizard->Window()->show();
    return wizard;
  }

  static inline std::unique_ptr<testsupport::TdsTestServer> FServer;
  std::unique_ptr<uitest::TBench> FBench;
  std::unique_ptr<TConvertTypeOptions> FType;
};

}  // namespace

// Choosing Orders under "dbo" and then switching to "sales" must drop the choice, because the
// table list is rebuilt from the new schema and Orders is not in it.
TEST_F(SqlServerSourcePages, ASchemaSwitchEmptiesATableTheNewSchemaHasNot) {
  auto wizard = NewWizard<T1To1Wizard>("TableToExcel");
  auto* source = qobject_cast<TOpenTableDlg*>(wizard->SourcePage());
  auto* target = qobject_cast<TSaveExcelDlg*>(wizard->DestPage());
  ASSERT_TRUE(source && target);
  // Only presence is checked, with contains rather than equality, so the server may list more
  // schemas than these three.
  const QStringList schemas = Items(source->cbbSourceSchema);
  for (const char* name : {"dbo", "sales", "reporting"})
    EXPECT_TRUE(schemas.contains(name)) << name;
  EXPECT_EQ(source->cbbSourceSchema->currentText(), "dbo");
  EXPECT_TRUE(Items(source->cbbSourceTable).contains("Orders"));

  source->cbbSourceTable->setCurrentIndex(source->cbbSourceTable->findText("Orders"));
  EXPECT_GT(source->grdData->rowCount(), 1);
  // The table list is refilled with the "sales" tables alone, in the order the test expects; the
  // former choice Orders is gone, so the current text is empty.
  source->cbbSourceSchema->setCurrentIndex(source->cbbSourceSchema->findText("sales"));
  EXPECT_EQ(Items(source->cbbSourceTable), (QStringList{"Customers", "Order Lines"}));
  EXPECT_EQ(source->cbbSourceTable->currentText(), "");
  // Next with no table keeps the page and records exactly one message.
  Click(source->NextButton());
  EXPECT_EQ(FBench->Dialogs().Messages, QStringList{"choice or input table name"});

  // A name with capitals and a blank: the file in lower case, the blank kept.
  source->cbbSourceTable->setCurrentIndex(source->cbbSourceTable->findText("Order Lines"));
  Click(source->NextButton());
  ASSERT_TRUE(target->isVisible());
  // "Order Lines" gives the file name "order lines.xlsx" (lower case, blank kept), while the sheet
  // keeps the table's own capitals.
  EXPECT_TRUE(target->edtDataFile->text().endsWith("/order lines.xlsx"));
  EXPECT_EQ(target->cbbSheetName->currentText(), "Order Lines");
  wizard->Window()->hide();
}

// Both all-tables wizards follow a schema switch the same way; the check state each row starts
// with is the only difference.
TEST_F(SqlServerSourcePages, TheTableListFollowsTheSchema) {
  // Every table of the schema is included for the all-tables export; the
  // similar tables are ticked by the user.
  const auto check = [&](auto wizard, Qt::CheckState included) {
    auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(wizard->SourceSetPage());
    ASSERT_TRUE(source);
    EXPECT_TRUE(Column(source->grdTableList, 1).contains("Orders"));
    source->cbbSourceSchema->setCurrentIndex(source->cbbSourceSchema->findText("sales"));
    EXPECT_EQ(Column(source->grdTableList, 1), (QStringList{"Customers", "Order Lines"}));
    for (int row = 0; row < source->grdTableList->rowCount(); ++row)
      EXPECT_EQ(source->grdTableList->item(row, 0)->checkState(), included);
    wizard->Window()->hide();
  };
  // TNToNWizard starts with every row Checked; TNTo1Wizard starts with every row Unchecked.
  check(NewWizard<TNToNWizard>("TableSetToExcelSet"), Qt::Checked);
  check(NewWizard<TNTo1Wizard>("TableSetToExcel"), Qt::Unchecked);
}

TEST_F(SqlServerSourcePages, SavedNamesTheDatabaseHasNotAreReportedAndLeftUnchosen) {
  // The session copy is given a schema and a table that the server does not have.
  const QString session = FBench->File("sessions/customers.uld");
  {
    TIniFile ini(session);
    ini.WriteString("Unload", "SourceSchema", "gone");
    ini.WriteString("Unload", "SourceTable", "Vanished");
    // UpdateFile writes the keys to disk, and the block ends the TIniFile before the wizard reads
    // the same file.
    ini.UpdateFile();
  }
  auto wizard = NewWizard<T1To1Wizard>("TableToExcel");
  auto* source = qobject_cast<TOpenTableDlg*>(wizard->SourcePage());
  // Loading gives one message per missing name, the schema first and then the table, and leaves
  // both combos unchosen.
  wizard->ViewConfiguration().LoadSession(session);
  EXPECT_EQ(FBench->Dialogs().Messages,
            (QStringList{"Source DB Schema: \"gone\" does not exist.",
                         "Source DB Table: \"Vanished\" does not exist."}));
  EXPECT_EQ(source->cbbSourceSchema->currentText(), "");
  EXPECT_EQ(source->cbbSourceTable->currentText(), "");
  // The load messages are cleared so that the next check sees only what Next reports.
  FBench->Dialogs().Messages.clear();
  Click(source->NextButton());
  // With both names empty, the single message names the schema, so the schema check stops Next
  // before the table check is reached.
  EXPECT_EQ(FBench->Dialogs().Messages, QStringList{"choice or input schema name"});
  wizard->Window()->hide();
}
