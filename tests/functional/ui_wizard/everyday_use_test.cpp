// What a daily user relies on in the wizards, on the sample SQLite database:
// the sample grid copied as cells, new targets proposed as .xlsx in the folder
// of the last target, values typed on a page kept over Back and Next, and the
// similar-tables export taking only tables of the same columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "base/app_folders.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/radio_group.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/view_configuration.h"
#include "ui/pages/open_query_dlg.h"
#include "ui/pages/open_table_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/save_excel_set_enhance_dlg.h"
#include "ui/pages/select_source_db_schema_dlg.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/wizard_dlg.h"
#include "ui/wizard/wizard_window.h"
#include "wizard_support.h"

using uitest::Click;
using uitest::TOpenWizard;

namespace {

QStringList Checked(QTableWidget* list) {
  QStringList names;
  for (int row = 0; row < list->rowCount(); ++row)
    if (list->item(row, 0)->checkState() == Qt::Checked) names << list->item(row, 1)->text();
  return names;
}

void Tick(QTableWidget* list, const QStringList& names) {
  for (int row = 0; row < list->rowCount(); ++row)
    list->item(row, 0)->setCheckState(names.contains(list->item(row, 1)->text()) ? Qt::Checked
                                                                                 : Qt::Unchecked);
}

void Choose(QComboBox* combo, const QString& text) {
  ASSERT_GE(combo->findText(text), 0) << text.toStdString();
  combo->setCurrentIndex(combo->findText(text));
}

QString CopyWithKeys(QWidget* grid) {
  QGuiApplication::clipboard()->setText("untouched");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  return QGuiApplication::clipboard()->text();
}

}  // namespace

TEST(EverydayUse, TheSampleGridCopiesAsCellsWithoutTheRecordNumbers) {
  uitest::TBench bench;
  TOpenWizard<T1To1Wizard> w(bench, "TableToExcel");
  auto* source = qobject_cast<TOpenTableDlg*>(w.Wizard->SourcePage());
  ASSERT_TRUE(source);
  Choose(source->cbbSourceTable, "products");
  QTableWidget* grid = source->grdData;
  ASSERT_EQ(grid->rowCount(), 11);

  // Ctrl+A takes the titles and the ten records, not the numbers before them.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  const QStringList lines = CopyWithKeys(grid).split("\r\n");
  ASSERT_EQ(lines.size(), 12) << lines.join("|").toStdString();  // and the last line end
  EXPECT_EQ(lines.at(0), "id\tsku\tname\tcategory\tprice\tweight_kg\tdiscontinued\tadded_on");
  EXPECT_TRUE(lines.at(1).startsWith("1\t")) << lines.at(1).toStdString();
  EXPECT_EQ(lines.at(1).count('\t'), 7);
  EXPECT_EQ(lines.at(11), "");

  // A block of two records and two columns; one cell alone has no line end.
  grid->setCurrentCell(1, 1, QItemSelectionModel::ClearAndSelect);
  grid->setCurrentCell(2, 2, QItemSelectionModel::Select);
  grid->setCurrentCell(2, 1, QItemSelectionModel::Select);
  grid->setCurrentCell(1, 2, QItemSelectionModel::Select);
  const QString id1 = grid->item(1, 1)->text();
  const QString sku1 = grid->item(1, 2)->text();
  const QString id2 = grid->item(2, 1)->text();
  const QString sku2 = grid->item(2, 2)->text();
  EXPECT_EQ(CopyWithKeys(grid), id1 + "\t" + sku1 + "\r\n" + id2 + "\t" + sku2 + "\r\n");
  grid->setCurrentCell(2, 2, QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(CopyWithKeys(grid), sku2);
}

TEST(EverydayUse, TypedTargetValuesSurviveBackAndNext) {
  uitest::TBench bench;
  QDir().mkpath(bench.File("mine"));
  const QString mine = bench.File("mine/report.xlsx");

  // The table export: the same table again keeps everything; another table
  // proposes its own name in the folder of the name typed.
  {
    TOpenWizard<T1To1Wizard> w(bench, "TableToExcel");
    auto* source = qobject_cast<TOpenTableDlg*>(w.Wizard->SourcePage());
    auto* target = qobject_cast<TSaveExcelDlg*>(w.Wizard->DestPage());
    ASSERT_TRUE(source && target);
    Choose(source->cbbSourceTable, "products");
    Click(source->NextButton());
    ASSERT_TRUE(target->isVisible());
    target->edtDataFile->setText(mine);
    target->cbbSheetName->setEditText("Mine");
    target->grdFields->item(2, 2)->setText("title");
    Click(target->BackButton());
    ASSERT_TRUE(source->isVisible());
    Click(source->NextButton());
    EXPECT_EQ(target->edtDataFile->text(), mine);
    EXPECT_EQ(target->cbbSheetName->currentText(), "Mine");
    EXPECT_EQ(target->grdFields->item(2, 2)->text(), "title");
    Click(target->BackButton());
    Choose(source->cbbSourceTable, "customers");
    Click(source->NextButton());
    EXPECT_EQ(target->edtDataFile->text(), bench.File("mine/customers.xlsx"));
    EXPECT_EQ(target->cbbSheetName->currentText(), "customers");
    EXPECT_EQ(target->grdFields->item(1, 2)->text(), "name");
  }

  // The similar-tables export commits its choice on every Next: what was typed
  // stays as long as the choice does.
  {
    TOpenWizard<TNTo1Wizard> w(bench, "TableSetToExcel");
    auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(w.Wizard->SourceSetPage());
    auto* target = qobject_cast<TSaveExcelDlg*>(w.Wizard->DestPage());
    ASSERT_TRUE(source && target);
    Tick(source->grdTableList, {"orders_2023", "orders_2024"});
    Click(source->NextButton());
    ASSERT_TRUE(target->isVisible());
    target->edtDataFile->setText(mine);
    target->cbbSheetName->setEditText("Both years");
    target->grdFields->item(3, 2)->setText("qty");
    target->grdFields->item(7, 0)->setCheckState(Qt::Unchecked);
    Click(target->BackButton());
    Click(source->NextButton());
    ASSERT_TRUE(target->isVisible());
    EXPECT_EQ(target->edtDataFile->text(), mine);
    EXPECT_EQ(target->cbbSheetName->currentText(), "Both years");
    EXPECT_EQ(target->grdFields->item(3, 2)->text(), "qty");
    EXPECT_EQ(target->grdFields->item(7, 0)->checkState(), Qt::Unchecked);
  }

  // A loaded session's target stays too.
  {
    TOpenWizard<TNTo1Wizard> w(bench, "TableSetToExcel");
    auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(w.Wizard->SourceSetPage());
    auto* target = qobject_cast<TSaveExcelDlg*>(w.Wizard->DestPage());
    w.Wizard->ViewConfiguration().LoadSession(bench.File("sessions/orders_by_year.uls"));
    const QString loaded = bench.File("workbooks/orders_by_year.xlsx");
    EXPECT_EQ(target->edtDataFile->text(), loaded);
    EXPECT_EQ(Checked(source->grdTableList), (QStringList{"orders_2023", "orders_2024"}));
    Click(source->NextButton());
    ASSERT_TRUE(target->isVisible()) << bench.Dialogs().Messages.join("; ").toStdString();
    EXPECT_EQ(target->edtDataFile->text(), loaded);
    EXPECT_EQ(target->cbbSheetName->currentText(), "Orders");
  }
}

TEST(EverydayUse, NewTargetsAreXlsxInTheFolderOfTheLastTarget) {
  uitest::TBench bench;
  const QString folder = bench.File("books");
  QDir().mkpath(folder);
  {
    TOpenWizard<T1To1Wizard> w(bench, "TableToExcel");
    auto* source = qobject_cast<TOpenTableDlg*>(w.Wizard->SourcePage());
    auto* target = qobject_cast<TSaveExcelDlg*>(w.Wizard->DestPage());
    ASSERT_TRUE(source && target);
    Choose(source->cbbSourceTable, "products");
    EXPECT_EQ(target->edtDataFile->text(), GetUserDocumentsFolder() + "products.xlsx");
    EXPECT_EQ(target->edtRecordsPerSheet->value(), 1048576);
    Click(source->NextButton());
    target->edtDataFile->setText(folder + "/p.xlsx");
    Click(target->NextButton());
    ASSERT_TRUE(w.Wizard->SummaryPage()->isVisible())
        << bench.Dialogs().Messages.join("; ").toStdString();
  }
  // The next wizards, of every kind, start in that folder.
  {
    TOpenWizard<T1To1Wizard> w(bench, "QueryToExcel");
    auto* source = qobject_cast<TOpenQueryDlg*>(w.Wizard->SourcePage());
    auto* target = qobject_cast<TSaveExcelDlg*>(w.Wizard->DestPage());
    ASSERT_TRUE(source && target);
    source->edtSql->setText("select id from products");
    Click(source->btnGetFields);
    EXPECT_EQ(target->edtDataFile->text(), folder + "/data.xlsx");
  }
  {
    TOpenWizard<TNToNWizard> w(bench, "TableSetToExcelSet");
    auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(w.Wizard->DestPage());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->edtDataFolder->text(), folder);
    EXPECT_EQ(target->rgFileType->ItemText(), "Xlsx (Excel 2007)");
    EXPECT_EQ(target->edtRecordsPerSheet->value(), 1048576);
    // A folder that is gone is not proposed: the documents folder's is again.
    ASSERT_TRUE(QDir(folder).removeRecursively());
  }
  {
    TOpenWizard<TNToNWizard> w(bench, "TableSetToExcelSet");
    auto* target = qobject_cast<TSaveExcelSetEnhanceDlg*>(w.Wizard->DestPage());
    EXPECT_EQ(target->edtDataFolder->text(), GetUserDocumentsFolder() + "export_tables");
  }
}

TEST(EverydayUse, SimilarTablesMustShareTheColumnsOfTheFirstChosen) {
  uitest::TBench bench(
      "create table short_orders as select id, customer_id, product_id from orders_2023;"
      "create table shouting as select id as ID, customer_id as CUSTOMER_ID, product_id, "
      "quantity, unit_price, ordered_at, shipped_on, note from orders_2024;");
  TOpenWizard<TNTo1Wizard> w(bench, "TableSetToExcel");
  auto* source = qobject_cast<TSelectSourceDBSchemaDlg*>(w.Wizard->SourceSetPage());
  ASSERT_TRUE(source);
  QTableWidget* list = source->grdTableList;
  // Nothing is ticked for the user.
  EXPECT_EQ(Checked(list), QStringList());
  Click(source->chkShowViews);
  EXPECT_EQ(Checked(list), QStringList());
  Click(source->chkShowViews);

  const QString lead = "Similar tables must share their columns: ";
  struct TCase {
    QStringList Tables;                        // in grid order
    QString Message;                           // empty: accepted
    QString Current;                           // the row made current on a refusal
    Qt::SortOrder Order = Qt::AscendingOrder;  // of the list, by name
  };
  const std::vector<TCase> cases = {
      {{"customers", "orders"},
       lead + "\"orders\" column 2 is \"customer_id\" where \"customers\" has \"name\".",
       "orders"},
      {{"orders_2023", "short_orders"},
       lead + "\"short_orders\" has no column 4 where \"orders_2023\" has \"quantity\".",
       "short_orders"},
      {{"orders", "orders_2023", "products"},
       lead + "\"products\" column 2 is \"sku\" where \"orders\" has \"customer_id\".",
       "products"},
      {{"short_orders", "orders_2024"},
       lead + "\"orders_2024\" column 4 \"quantity\" is not in \"short_orders\".",
       "orders_2024",
       Qt::DescendingOrder},
      // Names that differ only in case are the same columns.
      {{"orders_2023", "orders_2024", "shouting"}, "", ""},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.Tables.join(",").toStdString());
    w.Wizard->Window()->ShowPage(source);
    bench.Dialogs().Messages.clear();
    // The first chosen table is the first ticked in the list's order.
    list->sortItems(1, each.Order);
    Tick(list, each.Tables);
    ASSERT_EQ(Checked(list), each.Tables);
    Click(source->NextButton());
    if (each.Message.isEmpty()) {
      EXPECT_TRUE(bench.Dialogs().Messages.isEmpty())
          << bench.Dialogs().Messages.join("; ").toStdString();
      EXPECT_TRUE(w.Wizard->DestPage()->isVisible());
    } else {
      EXPECT_EQ(bench.Dialogs().Messages, QStringList{each.Message});
      EXPECT_TRUE(source->isVisible());
      EXPECT_FALSE(w.Wizard->DestPage()->isVisible());
      ASSERT_NE(list->currentItem(), nullptr);
      EXPECT_EQ(list->item(list->currentRow(), 1)->text(), each.Current);
    }
  }
}

// On every page of every wizard an Alt letter leads to one control only, a
// caption with an Alt letter names the field it leads to, and Back and Next
// have theirs.
TEST(Keyboard, EveryWizardPageHasItsOwnAltLettersAndCaptionsLeadToFields) {
  uitest::TBench bench;
  for (const char* convertType :
       {"TableToExcel", "QueryToExcel", "TableSetToExcelSet", "TableSetToExcel"}) {
    auto type = TConvertTypeOptions::CreateForConvertType(convertType);
    auto wizard = TakeAs<TConvertWizard>(bench.SessionFactory().NewWizard(*type), "TObject");
    for (TWizardDlg* page : wizard->Pages()) {
      SCOPED_TRACE(
          QString("%1 %2").arg(convertType, page->metaObject()->className()).toStdString());
      QMap<QChar, QString> owners;
      QStringList clashes;
      QStringList withoutField;
      auto note = [&](const QString& caption) {
        const QChar letter = testsupport::AltLetter(caption);
        if (letter.isNull()) return;
        if (owners.contains(letter)) clashes << owners[letter] + " / " + caption;
        owners.insert(letter, caption);
      };
      for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) note(button->text());
      for (QGroupBox* box : page->findChildren<QGroupBox*>()) note(box->title());
      for (QLabel* label : page->findChildren<QLabel*>()) {
        note(label->text());
        if (!testsupport::AltLetter(label->text()).isNull() && !label->buddy())
          withoutField << label->text();
      }
      EXPECT_EQ(clashes, QStringList());
      EXPECT_EQ(withoutField, QStringList());
      EXPECT_EQ(owners.value('B'), "< &Back");
      // Next, which reads Convert where it starts the export; Close once it ran.
      if (qobject_cast<TConvertDlg*>(page))
        EXPECT_EQ(owners.value('C'), "&Close");
      else if (qobject_cast<TSummaryDlg*>(page))
        EXPECT_EQ(owners.value('C'), "&Convert");
      else
        EXPECT_EQ(owners.value('N'), "&Next >");
    }
  }
}
