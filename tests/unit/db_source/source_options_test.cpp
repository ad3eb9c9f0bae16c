/*
 * Exercises the database source models against a temporary SQLite database. A table source samples
 * rows, and once columns are chosen it re-prepares the same reader to select just those columns. A
 * query source stores its SQL on one line and reads it through the statement, minus one trailing
 * semicolon. A schema choice saves, loads and applies table names, and item options fall back to
 * older INI keys. The fixture logs the factory on and hands its connection to the convert factory,
 * which every source uses for sampling and reading.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "../db_fixture/sqlite_fixture.h"
#include "base/exception.h"
#include "base/ini_file.h"
#include "db/db_convert_object_factory.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_reader.h"
#include "db/query_source_options.h"
#include "db/schema_choice_options.h"
#include "db/table_item_map_source_column_options.h"
#include "db/table_source_options.h"

namespace {

// A file that cannot be opened fails the test and yields empty text, so the later comparison fails
// too.
QString ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

// ASSERT inside a void helper only returns from the helper; the calling test goes on.
void WriteAll(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// Every row of a reader, opened as the row loop opens it.
QStringList ReadRows(TDataReader& reader) {
  QStringList rows;
  QString value;
  reader.Open();
  for (; reader.HasNext(); reader.Next()) {
    QStringList row;
    for (int i = 0; i < reader.GetColumnCount(); ++i) {
      reader.GetFilteredValue(i, value);
      row << value;
    }
    // Columns are joined with '|'. An empty value leaves nothing before the bar, as in "|2".
    rows << row.join('|');
  }
  reader.Close();
  return rows;
}

class SourceModels : public ::testing::Test {
 protected:
  void SetUp() override {
    // Logs on with a parameter list pointing at the fixture file. The convert factory gets that
    // connection before any test builds a source.
    ASSERT_TRUE(factory_.GetLogon().LogonFromParams({"database=" + db_.Path()}));
    convert_.SetConnection(&factory_.GetConnection());
  }

  // The fixture's types script, plus a table whose names contain a space and a quote, to test
  // identifier quoting.
  dbtest::TestDatabase db_{QString::fromUtf8(dbtest::kTypesSql) +
                           "create table \"my table\" (\"a b\" int, \"c\"\"d\" text);"
                           "insert into \"my table\" values (1, 'x');"};
  TDBObjectFactory factory_{"Sqlite"};
  TDBConvertObjectFactory convert_;
};

TEST_F(SourceModels, ATableIsSampledPreparedAndReadWithTheChosenColumns) {
  TTableSourceOptions source(&factory_, &convert_);
  EXPECT_EQ(source.SchemaOptions().GetTableList(), QStringList({"kinds", "my table"}));
  source.SetItemName("kinds");
  // Refresh samples the table: nine columns and three rows, through a reader whose SQL is limited
  // to 10 rows.
  source.Refresh();
  EXPECT_EQ(source.GetColumnNames().size(), 9);
  EXPECT_EQ(source.GetSampleRows().size(), 3);
  EXPECT_EQ(source.GetSampleRows().at(0).at(7), "0AFF");
  auto* reader = dynamic_cast<TDBReader*>(source.DataReader());
  EXPECT_EQ(reader->FSql, "select * from \"kinds\" limit 10");

  // The prepared SQL and the table structure list name before id, the order of these calls, and
  // the sampling limit is gone.
  source.SelectColumn(1, "name");
  source.SelectColumn(0, "id");
  source.PrepareConvert();
  EXPECT_EQ(reader->FSql, "select \"name\",\"id\" from \"kinds\"");
  EXPECT_EQ(source.GetItemName(), "kinds");
  EXPECT_EQ(source.TableStruct()->GetFieldTypeNames(),
            QStringList({"name=ftWideString", "id=ftLargeint"}));
  TDataReader* conversion = source.GetDataReader();
  // The conversion reader is the same object that did the sampling, now re-prepared.
  EXPECT_EQ(conversion, reader);
  EXPECT_EQ(ReadRows(*conversion),
            QStringList({QString::fromUtf8("Grüße 日本") + "|1", "|2", "it's|3"}));
  EXPECT_EQ(source.GetSourceDescription(), "DB: " + db_.Path() + ", Table: kinds");
  const QString description = source.GetDescription();
  // Converted field types come first, then each source column's database type, all CRLF-separated.
  EXPECT_TRUE(
      description.contains("name=ftWideString\r\nid=ftLargeint\r\n"
                           "Source Field DB Type:\r\nid=integer\r\nname=varchar(40)"))
      << description.toStdString();
}

TEST_F(SourceModels, NamesThatNeedQuotingStayOneIdentifier) {
  TTableSourceOptions source(&factory_, &convert_);
  source.SetItemName("my table");
  source.PrepareConvert();
  // Each identifier is wrapped in double quotes with inner quotes doubled, so "c""d" names the
  // column c"d.
  EXPECT_EQ(dynamic_cast<TDBReader*>(source.DataReader())->FSql,
            "select \"a b\",\"c\"\"d\" from \"my table\"");
  EXPECT_EQ(ReadRows(*source.GetDataReader()), QStringList({"1|x"}));
}

TEST_F(SourceModels, TableSourceKeysAndOlderKeys) {
  const QString path = db_.Folder().file("t.uld");
  TTableSourceOptions saved(&factory_, &convert_);
  saved.SetItemName("kinds");
  saved.SchemaOptions().SetShowViews(true);
  saved.SelectColumn(1, "name");
  saved.SaveToFile(path, "Unload");
  // Keys are written in this order with CRLF line ends, and SourceSchema stays empty.
  EXPECT_EQ(ReadAll(path),
            "[Unload]\r\nColumns=2\r\nSelectedColumnNames=name\r\nMapColumns=0\r\n"
            "SourceSchema=\r\nShowViews=1\r\nSourceTable=kinds\r\n");
  TTableSourceOptions loaded(&factory_, &convert_);
  loaded.LoadFromFile(path, "Unload");
  EXPECT_TRUE(loaded.SameAs(saved));
  // ShowViews was loaded, so the list gains cheap, which is absent when it is off.
  EXPECT_EQ(loaded.SchemaOptions().GetTableList(), QStringList({"kinds", "my table", "cheap"}));

  // Older layout: Table in place of SourceTable, and a quoted comma list where "" gives an empty
  // name that stays in the list.
  WriteAll(path, "[Unload]\r\nTable=kinds\r\nUnloadFields=\"name\",id,\"\"\r\n");
  TTableSourceOptions legacy(&factory_, &convert_);
  legacy.LoadFromFile(path, "Unload");
  EXPECT_EQ(legacy.GetTableName(), "kinds");
  EXPECT_TRUE(legacy.GetUseUnloadFields());
  EXPECT_EQ(legacy.GetSelectedNames(), QStringList({"name", "id", ""}));
  EXPECT_EQ(legacy.GetSelectedColumnNames(), QStringList({"name", "id", ""}));
}

TEST_F(SourceModels, AQueryIsStoredOnOneLineAndReadThroughItsStatement) {
  const QString path = db_.Folder().file("q.ulq");
  TQuerySourceOptions saved(&factory_, &convert_);
  // Line breaks are saved as {<br>} and trailing spaces are trimmed, but the semicolon is kept in
  // the setting.
  saved.SetSql("select id, name\r\nfrom kinds\r\nwhere id < 3;  ");
  saved.SaveToFile(path, "Unload");
  EXPECT_TRUE(ReadAll(path).contains("Sql=select id, name{<br>}from kinds{<br>}where id < 3;"));
  TQuerySourceOptions source(&factory_, &convert_);
  source.LoadFromFile(path, "Unload");
  EXPECT_EQ(source.GetSql(), "select id, name\r\nfrom kinds\r\nwhere id < 3;");
  EXPECT_TRUE(source.SameAs(saved));
  // A query source reports Data as its item name.
  EXPECT_EQ(source.GetItemName(), "Data");

  source.PrepareConvert();
  auto* reader = dynamic_cast<TDBReader*>(source.DataReader());
  // The reader runs the statement without the trailing semicolon.
  EXPECT_EQ(reader->FSql, "select id, name\r\nfrom kinds\r\nwhere id < 3");
  EXPECT_EQ(reader->FSourceKind, "Query");
  EXPECT_EQ(source.TableStruct()->GetColumnNames(), QStringList({"id", "name"}));
  EXPECT_EQ(ReadRows(*source.GetDataReader()),
            QStringList({"1|" + QString::fromUtf8("Grüße 日本"), "2|"}));
  // ReadRows closed the reader, and a closed reader reports zero records.
  EXPECT_EQ(reader->GetRecordCount(), 0);  // closed
}

TEST(QueryStatement, TrimsAndDropsOneTrailingSemicolon) {
  EXPECT_EQ(QueryStatement("select 1; "), "select 1");
  // Only one semicolon is removed, so "select 1;;" keeps one.
  EXPECT_EQ(QueryStatement("select 1;;"), "select 1;");
  EXPECT_EQ(QueryStatement("\r\n select 1 \r\n"), "select 1");
}

TEST(QuerySourceOptions, DescribesLongTextsByTheirStart) {
  TQuerySourceOptions source(nullptr, nullptr);
  // 84 is the length of 80 characters plus " ...". Texts up to that length are shown whole; at 85
  // the first 80 are kept and " ..." is added.
  source.SetSql(QString(84, 'x'));
  EXPECT_EQ(source.GetSourceDescription(), QString(84, 'x'));
  source.SetSql(QString(85, 'y'));
  EXPECT_EQ(source.GetSourceDescription(), QString(80, 'y') + " ...");
}

TEST_F(SourceModels, ATableSetChoosesTablesOfASchema) {
  const QString path = db_.Folder().file("s.uls");
  TSchemaChoiceOptions saved(&factory_);
  saved.ItemsOptions().SetItems({"my table", "kinds", "say \"hi\""});
  saved.SaveToFile(path, "Unload");
  // Names with spaces or quotes are written quoted with inner quotes doubled; plain names stay
  // bare.
  EXPECT_TRUE(ReadAll(path).contains("SelectedItems=\"my table\",kinds,\"say \"\"hi\"\"\"\r\n"));
  TSchemaChoiceOptions loaded(&factory_);
  loaded.LoadFromFile(path, "Unload");
  EXPECT_EQ(loaded.GetItems(), QStringList({"my table", "kinds", "say \"hi\""}));
  EXPECT_TRUE(loaded.SameAs(saved));
  EXPECT_EQ(loaded.GetFirstItemName(), "my table");
  EXPECT_EQ(loaded.IndexOfItem("kinds"), 1);
  EXPECT_EQ(loaded.GetSetDescription(), db_.Path());  // no schema: the database

  TTableSourceOptions source(&factory_, &convert_);
  // Copies the item at index 1, kinds, into the table source as its table.
  loaded.ApplyItem(source, 1);
  EXPECT_EQ(source.GetTableName(), "kinds");
  source.PrepareConvert();
  EXPECT_EQ(ReadRows(*source.GetDataReader()).size(), 3);

  TItemMapItems items;
  TTableItemMapSourceColumnOptions column;
  column.SetItems(&items);
  // The older SelectedTables key fills the item map and marks each listed table selected.
  WriteAll(path, "[Unload]\r\nSelectedTables=a,\"b c\"\r\n");
  column.LoadFromFile(path, "Unload");
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items.at(1).SourceName, "b c");
  EXPECT_TRUE(items.at(1).Selected);
}

TEST(SourceItemsOptions, FallsBackToOlderKeys) {
  testsupport::TempFolder folder;
  const QString path = folder.file("s.uls");
  TSourceItemsOptions items;
  WriteAll(path, "[Unload]\r\nTables=a, b\r\n");
  items.LoadFromFile(path, "Unload");
  EXPECT_EQ(items.FItems, QStringList({"a", "b"}));
  // Entries are split at | and each is split at # into a flag and a name. True and -1 keep the
  // name, 0 and False drop it, which leaves a and c d.
  WriteAll(path, "[Unload]\r\nTableMaps=True#a|0#b|-1#c d|False#e\r\n");
  items.LoadFromFile(path, "Unload");
  EXPECT_EQ(items.FItems, QStringList({"a", "c d"}));
  // A flag that is not a boolean throws with the offending text. An entry with no # throws as
  // well.
  WriteAll(path, "[Unload]\r\nTableMaps=True#a|maybe#b\r\n");
  try {
    items.LoadFromFile(path, "Unload");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'maybe' is not a valid boolean value");
  }
  WriteAll(path, "[Unload]\r\nTableMaps=True#a|b\r\n");
  EXPECT_THROW(items.LoadFromFile(path, "Unload"), Exception);
}

}  // namespace
