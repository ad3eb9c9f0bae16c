/*
 * Checks how a table description records columns, their types and the selected subset, how Clear
 * resets it, and how the ordered name=value list keeps its entries. Each column added with a type
 * is also selected, in the same order. A lookup by name returns the first match, while the lists
 * of selected types match repeated names by position.
 */
#include <gtest/gtest.h>

#include "db/db_class_registration.h"
#include "engine/io/table_struct.h"

TEST(TableStruct, AddColumnFillsNamesSelectionAndTypes) {
  TTableStruct s;
  s.AddColumn("Id", ftInteger);
  s.AddColumn("Name", ftWideString);
  EXPECT_EQ(s.GetColumnNames(), QStringList({"Id", "Name"}));
  EXPECT_EQ(s.GetSelectedColumns(), QStringList({"Id", "Name"}));
  EXPECT_EQ(s.GetFieldType("Name"), ftWideString);
  // An absent name gives ftUnknown as its type and -1 as its index; the index lookup ignores case,
  // so "name" finds "Name" at 1.
  EXPECT_EQ(s.GetFieldType("Missing"), ftUnknown);
  EXPECT_EQ(s.IndexOfColumn("name"), 1);
  EXPECT_EQ(s.IndexOfColumn("Other"), -1);
}

TEST(TableStruct, FieldTypeNamesFollowTheSelectionOrder) {
  TTableStruct s;
  s.AddColumn("Id", ftInteger);
  s.AddColumn("Amount", ftBCD);
  s.AddColumn("Born", ftDateTime);
  s.SetSelectedColumns({"Born", "Id"});
  // Each entry is "name=type name" and follows the selection set just before, not the column
  // order, so Amount is left out.
  EXPECT_EQ(s.GetFieldTypeNames(), QStringList({"Born=ftDateTime", "Id=ftInteger"}));
}

TEST(TableStruct, ColumnsOfOneNameAreTypedByPosition) {
  // select x as a, y as a, z as b: the n-th "a" selected is the n-th column "a".
  TTableStruct s;
  s.AddColumn("a", ftInteger);
  s.AddColumn("a", ftWideString);
  s.AddColumn("b", ftFloat);
  EXPECT_EQ(s.GetColumnFieldType(1), ftWideString);
  EXPECT_EQ(s.GetSelectedFieldTypes(), (QList<TFieldType>{ftInteger, ftWideString, ftFloat}));
  EXPECT_EQ(s.GetFieldTypeNames(), QStringList({"a=ftInteger", "a=ftWideString", "b=ftFloat"}));
  // Reselecting as b, a, a gives ftFloat first, then the types of the first and second "a" columns
  // in turn.
  s.SetSelectedColumns({"b", "a", "a"});
  EXPECT_EQ(s.GetSelectedFieldTypes(), (QList<TFieldType>{ftFloat, ftInteger, ftWideString}));
  // Names set without types are looked up by name.
  s.SetColumnNames({"a", "b"});
  s.SetSelectedColumns({"a", "b"});
  EXPECT_EQ(s.GetSelectedFieldTypes(), (QList<TFieldType>{ftInteger, ftFloat}));
}

TEST(TableStruct, ClearEmptiesEverythingButTheKindAndResetsWriteMode) {
  RegisterDBClasses();
  TTableStruct s;
  s.SetDBType("Sqlite");
  s.SetSchema("dbo");
  s.SetTableName("t");
  s.AddColumn("a", ftString);
  TNameValueList types;
  types.Add("a", "varchar(10)");
  s.SetDBFieldTypes(types);
  TNameValueList formats;
  formats.Add("a", "yyyy-mm-dd");
  s.SetDateFormats(formats);
  s.SetNumericColumns({"a"});
  s.SetWriteMode("Append");
  s.SetKeyColumn("a");

  // After Clear only the kind survives; the write mode goes back to "Replace" instead of becoming
  // empty.
  s.Clear();

  EXPECT_EQ(s.GetDBType(), "Sqlite");
  EXPECT_TRUE(s.GetColumnNames().isEmpty());
  EXPECT_TRUE(s.GetSelectedColumns().isEmpty());
  EXPECT_TRUE(s.GetFieldTypes().isEmpty());
  EXPECT_TRUE(s.GetDBFieldTypes().IsEmpty());
  EXPECT_TRUE(s.GetDateFormats().IsEmpty());
  EXPECT_FALSE(s.IsNumericColumn("a"));
  EXPECT_TRUE(s.GetSchema().isEmpty());
  EXPECT_TRUE(s.GetTableName().isEmpty());
  EXPECT_EQ(s.GetWriteMode(), "Replace");
  EXPECT_TRUE(s.GetKeyColumn().isEmpty());
}

TEST(NameValueList, KeepsOrderAndNamesHoldingEquals) {
  TNameValueList list;
  list.SetValue("b", "1");
  list.SetValue("a=x", "2");
  // Setting an existing name again replaces its value where it stands, so "b" stays first and now
  // holds 3.
  list.SetValue("b", "3");
  EXPECT_EQ(list.ToLines(), QStringList({"b=3", "a=x=2"}));
  EXPECT_EQ(list.Value("a=x"), "2");
  // The name "a=x" is kept whole, so "a" matches nothing and yields an empty value.
  EXPECT_EQ(list.Value("a"), "");
}
