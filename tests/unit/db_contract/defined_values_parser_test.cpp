// DEFINE lines, "&&" references and "&" placeholders of the SQL window's text.
#include <gtest/gtest.h>

#include "db/db_script.h"
#include "db/defined_values_parser.h"

namespace {

struct DefineCase {
  const char* name;
  const char* text;
  QStringList values;
};

TEST(DefinedValuesParser, CollectsTheEntriesOfDefineLines) {
  const DefineCase cases[] = {
      {"plain and quoted", "DEFINE a=1 title=\"two words\"", {"a=1", "title=two words"}},
      {"one blank each side of =", "DEFINE x = 5", {"x=5"}},
      {"two blanks each side of =", "DEFINE x  =  5", {"x", "=", "5"}},
      {"inside a line comment", "-- DEFINE tbl=orders\nselect 1", {"tbl=orders"}},
      {"two lines, CR LF", "DEFINE a=1\r\nxx DEFINE b=2", {"a=1", "b=2"}},
      {"tabs separate, empty quote pairs skipped", "DEFINE\ta=1 \"\" b=2", {"a=1", "b=2"}},
      {"unclosed quote runs to the end", "DEFINE t=\"a b", {"t=a b"}},
      {"lower case is no definition", "define a=1", {}},
  };
  for (const DefineCase& c : cases) {
    QString text = QString::fromUtf8(c.text);
    TDefinedValuesParser parser(&text);
    parser.CollectDefines();
    EXPECT_EQ(parser.Values(), c.values) << c.name;
  }
}

struct ReplaceCase {
  const char* name;
  const char* text;
  const char* expected;
};

TEST(DefinedValuesParser, ReplacesReferencesOfDefinedNames) {
  const ReplaceCase cases[] = {
      {"comment definition", "-- DEFINE tbl=orders\nselect * from &&tbl",
       "-- DEFINE tbl=orders\nselect * from orders"},
      {"name lookup ignores case, reference kept as spelled", "DEFINE x=1\nselect &&X, &&x",
       "DEFINE x=1\nselect 1, 1"},
      {"undefined reference stays", "DEFINE a=1\nselect &&b, &&a", "DEFINE a=1\nselect &&b, 1"},
      {"value after the first =", "DEFINE f=a=b\nselect '&&f'", "DEFINE f=a=b\nselect 'a=b'"},
      {"nothing defined", "select &&a", "select &&a"},
      {"two blanks around = define nothing", "DEFINE x  =  5\nselect &&x",
       "DEFINE x  =  5\nselect &&x"},
  };
  for (const ReplaceCase& c : cases) {
    QString text = QString::fromUtf8(c.text);
    TDefinedValuesParser parser(&text);
    parser.CollectDefines();
    parser.ReplaceDefinedValues();
    EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.name;
  }
}

TEST(DefinedValuesParser, AskValueUsesTheHandlerAndCancelGivesEmptyText) {
  QString text;
  TDefinedValuesParser parser(&text);
  EXPECT_EQ(parser.AskValue("id"), "");
  QString prompt;
  bool answer = true;
  parser.SetAskHandler([&](const QString& shown, QString& value) {
    prompt = shown;
    EXPECT_TRUE(value.isEmpty());
    value = "42";
    return answer;
  });
  EXPECT_EQ(parser.AskValue("id"), "42");
  EXPECT_EQ(prompt, "Enter value for \"id\"");
  answer = false;
  EXPECT_EQ(parser.AskValue("id"), "");
}

TEST(ScriptMacros, FindsPlaceholdersOutsideStringsAndComments) {
  TDBScript script;
  script.SetSql(
      "select * from t where a = &first and b = '&inString' and c = [&inName] -- &inComment\n"
      "and d = &Second /* &inBlock */ and e = &&notMacro and f = &first and g = x&y");
  EXPECT_EQ(script.MacroNames(), QStringList({"first", "Second"}));
  script.SetMacroValue("FIRST", "1");
  EXPECT_EQ(script.ExpandedSql(),
            "select * from t where a = 1 and b = '&inString' and c = [&inName] -- &inComment\n"
            "and d = &Second /* &inBlock */ and e = &&notMacro and f = 1 and g = x&y");
}

}  // namespace
