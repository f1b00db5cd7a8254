// The statement layout, checked on models built through the API.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DVSelectParser.h"

namespace dravel {
namespace {

// Each line gets CRLF after it, the last one included, so the result matches the line endings
// GetSQL writes: {"a", "b"} gives "a\r\nb\r\n".
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* line : lines) s += std::string(line) + "\r\n";
  return s;
}

// Appends a column to the table's field list with the given text and kind, plain field by default,
// and returns that column so a caller can go on to set its output name.
TDVFieldDef* AddColumn(TDVTableDef* table, const std::string& text, TDVExprKind kind = dvekField) {
  TDVFieldDef* column = table->Fields().Add();
  column->SetText(text);
  column->SetKind(kind);
  return column;
}

// Tables come out in the FROM list in the order of these calls; the alias is what columns and
// joins name the table by.
TDVTableDef* AddTable(TDVSelectParser& parser, const std::string& name, const std::string& alias) {
  TDVTableDef* table = parser.TableDefs().Add();
  table->SetTableName(name);
  table->SetAlias(alias);
  return table;
}

TEST(WorkedExamples, DistinctLowerCaseWithoutQuotes) {
  TDVSelectParser parser;
  parser.SetDistinct(true);
  parser.ScriptFormat()->KeywordsFormat = dvfmLowerCase;
  parser.Scanner()->QuoteIdentifiers = false;
  TDVTableDef* customer = AddTable(parser, "customer", "customer");
  AddColumn(customer, "CustNo");
  AddColumn(customer, "Company");
  // DISTINCT stays on the SELECT line, which keeps its trailing blank. Columns are qualified by
  // the alias even when it equals the table name, and the FROM line then writes the table without
  // an alias.
  EXPECT_EQ(parser.GetSQL(), Lines({"select distinct ", "  customer.CustNo,", "  customer.Company",
                                    "from", "  customer"}));
}

TEST(WorkedExamples, JoinConditionTreeAndSortOrder) {
  TDVSelectParser parser;
  TDVTableDef* c = AddTable(parser, "customer", "c");
  TDVTableDef* o = AddTable(parser, "orders", "o");
  AddColumn(c, "Name");
  AddColumn(c, "City");
  AddColumn(o, "Amount")->SetOutputName("Total");
  // The join is held by the left table c. RightTable names the right table by its alias "o", and
  // both fields are qualified by their own table's alias in the ON text.
  TDVJoinDef* join = c->Joins().Add();
  join->LeftField = "CustNo";
  join->RightTable = "o";
  join->RightField = "CustNo";

  // The top-level items are joined by AND. The second item holds a nested group of kind dvgkAny,
  // whose children are joined by OR and wrapped in one more pair of parentheses.
  TDVWhereItems& where = parser.WhereItems();
  TDVCriterion* amount = where.Add();
  // The text is already quoted and comes out unchanged; each condition gets its own parentheses
  // from the list, not from the criterion.
  amount->Expression().SetText("\"o\".\"Amount\"");
  amount->Expression().SetKind(dvekField);
  amount->OperatorName = ">";
  TDVFunctionDef* hundred = amount->Values().Add();
  hundred->SetText("100");
  hundred->SetKind(dvekInteger);
  TDVCriterion* cities = where.Add();
  cities->Criterions().GroupKind = dvgkAny;
  for (const char* city : {"London", "Paris"}) {
    TDVCriterion* condition = cities->Criterions().Add();
    condition->Expression().SetText("\"c\".\"City\"");
    condition->Expression().SetKind(dvekField);
    condition->OperatorName = "=";
    TDVFunctionDef* value = condition->Values().Add();
    value->SetText(city);
    value->SetKind(dvekString);
  }
  // The second argument asks for DESC: "c.Name" with false writes no direction, "o.Amount" with
  // true writes DESC. The unquoted paths are written quoted.
  parser.OrderByItems().AddOrder("c.Name", false);
  parser.OrderByItems().AddOrder("o.Amount", true);

  EXPECT_EQ(parser.GetSQL(),
            Lines({"SELECT ", "  \"c\".\"Name\",", "  \"c\".\"City\",",
                   "  \"o\".\"Amount\" AS Total", "FROM", "  \"customer\" \"c\" ",
                   "  INNER JOIN \"orders\" \"o\" ON (\"c\".\"CustNo\" = \"o\".\"CustNo\")",
                   "WHERE", "  (\"o\".\"Amount\" > 100) AND ", "  ((\"c\".\"City\" = 'London') OR ",
                   "  (\"c\".\"City\" = 'Paris'))", "ORDER BY", "  \"c\".\"Name\",",
                   "  \"o\".\"Amount\" DESC"}));
}

TEST(WorkedExamples, AggregatesWithGroupByAndHaving) {
  TDVSelectParser parser;
  parser.ScriptFormat()->KeywordsFormat = dvfmUpperCase;
  // Function names are written first-upper, so SUM comes out as Sum; keywords stay upper case.
  parser.ScriptFormat()->FunctionsFormat = dvfmFirstUpper;
  TDVTableDef* o = AddTable(parser, "orders", "o");
  AddColumn(o, "CustNo");
  TDVFieldDef* sum = AddColumn(o, "SUM", dvekFunction);
  TDVFunctionDef* amount = sum->Args().Add();
  // The bare argument "Amount" comes out qualified by the table alias as "o"."Amount".
  amount->SetText("Amount");
  amount->SetKind(dvekField);
  // This function column has no output name set, so it reports the generated name FIELD_1, and
  // that name is also written after AS.
  EXPECT_EQ(sum->OutputName(), "FIELD_1");
  TDVCriterion* having = parser.HavingItems().Add();
  having->Expression().SetText("SUM");
  having->Expression().SetKind(dvekFunction);
  TDVFunctionDef* arg = having->Expression().Args().Add();
  arg->SetText("\"o\".\"Amount\"");
  arg->SetKind(dvekField);
  having->OperatorName = ">";
  TDVFunctionDef* value = having->Values().Add();
  value->SetText("1000");
  value->SetKind(dvekInteger);

  // No GROUP BY item was added, yet one is written: the plain column CustNo next to the aggregate
  // is grouped.
  EXPECT_EQ(parser.GetSQL(),
            Lines({"SELECT ", "  \"o\".\"CustNo\",", "  Sum(\"o\".\"Amount\") AS FIELD_1", "FROM",
                   "  \"orders\" \"o\"", "GROUP BY", "  \"o\".\"CustNo\"", "HAVING",
                   "  (Sum(\"o\".\"Amount\") > 1000)"}));
}

TEST(WorkedExamples, TableWithoutColumns) {
  TDVSelectParser parser;
  AddTable(parser, "customer", "customer");
  // A table with no columns gives "SELECT *" on a single line with no trailing blank.
  EXPECT_EQ(parser.GetSQL(), Lines({"SELECT *", "FROM", "  \"customer\""}));
}

TEST(Generator, NothingWithoutTables) {
  TDVSelectParser parser;
  parser.WhereItems().Add()->OperatorName = "=";
  // With no table the whole statement is empty, even though a WHERE item exists.
  EXPECT_EQ(parser.GetSQL(), "");
}

TEST(Generator, FirstUpperKeywordsAndJoinKinds) {
  TDVSelectParser parser;
  parser.ScriptFormat()->KeywordsFormat = dvfmFirstUpper;
  TDVTableDef* c = AddTable(parser, "customer", "c");
  AddTable(parser, "orders", "o");
  AddColumn(c, "Name");
  TDVJoinDef* join = c->Joins().Add();
  join->LeftField = "CustNo";
  join->RightTable = "o";
  join->RightField = "CustNo";
  // dvjkLeftOuter comes out as "Left outer Join" under the first-upper keyword format.
  join->JoinKind = dvjkLeftOuter;
  parser.OrderByItems().AddOrder("c.Name", true);
  for (int i = 0; i < 2; ++i) {
    TDVCriterion* condition = parser.WhereItems().Add();
    condition->Expression().SetText("x");
    condition->Expression().SetKind(dvekField);
    condition->OperatorName = "IS NULL";
  }
  // dvgkNone joins the children by OR and wraps them in Not (...). The expected text shows Not,
  // or, Is null under first-upper, while DESC stays upper case.
  parser.WhereItems().GroupKind = dvgkNone;
  EXPECT_EQ(parser.GetSQL(),
            Lines({"Select ", "  \"c\".\"Name\"", "From", "  \"customer\" \"c\" ",
                   "  Left outer Join \"orders\" \"o\" On (\"c\".\"CustNo\" = \"o\".\"CustNo\")",
                   "Where", "  Not ((\"x\" Is null) or ", "  (\"x\" Is null))", "Order By",
                   "  \"c\".\"Name\" DESC"}));
}

TEST(Generator, JoinChainsAreWrittenDepthFirst) {
  TDVSelectParser parser;
  TDVTableDef* a = AddTable(parser, "customer", "c");
  TDVTableDef* b = AddTable(parser, "orders", "o");
  AddTable(parser, "items", "i");
  AddTable(parser, "parts", "p");
  auto link = [](TDVTableDef* from, const char* to) {
    TDVJoinDef* join = from->Joins().Add();
    join->LeftField = "id";
    join->RightTable = to;
    join->RightField = "ref";
  };
  // The link from o to i is added before the link from c to o, yet the text follows c, then o,
  // then i, depth first. The unlinked table p comes after a comma.
  link(b, "i");
  link(a, "o");
  // TableDefs().GetSQL() writes only from the select list on: "*" here, because no columns were
  // added, then the FROM clause, without SELECT.
  EXPECT_EQ(parser.TableDefs().GetSQL(),
            Lines({"*", "FROM", "  \"customer\" \"c\" ",
                   "  INNER JOIN \"orders\" \"o\" ON (\"c\".\"id\" = \"o\".\"ref\") ",
                   "  INNER JOIN \"items\" \"i\" ON (\"o\".\"id\" = \"i\".\"ref\"),",
                   "  \"parts\" \"p\""}));
}

// The message SQLite gives for the statement on tables a, b and c of columns x and y; empty
// when it runs.
std::string SqliteError(const std::string& sql) {
  // Every call gets a fresh in-memory database, so the tables made by one statement never leak
  // into the next.
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  std::string error;
  const std::string schema =
      "CREATE TABLE a (x INTEGER, y INTEGER); CREATE TABLE b (x INTEGER, y INTEGER);"
      "CREATE TABLE c (x INTEGER, y INTEGER);";
  char* message = nullptr;
  // sqlite3_exec runs the CREATE statements and then the tested statement in order on one
  // connection. On failure the message is copied and freed; when no message was given, the text
  // "failed" keeps the result non-empty.
  if (sqlite3_exec(db, (schema + sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : "failed";
    sqlite3_free(message);
  }
  // The database is closed on both the success and the failure path.
  sqlite3_close(db);
  return error;
}

// Links that form a circle, whichever table holds them: every table is written once, the
// links beyond the first that reaches a table become further conditions, the statement runs
// and reads back to the same text.
TEST(Generator, CircularLinksStillWriteEveryTable) {
  // from indexes the tables array. to is the right table's alias, and field is used on both sides
  // of the link.
  struct Link {
    int from;
    const char* to;
    const char* field;
  };
  // Each entry links a, b and c in a cycle. Second: a to b, b to c, c to a. Fifth: two links from
  // a to b, on x and on y, plus one from b back to a.
  const std::vector<Link> circles[] = {
      {{0, "b", "x"}, {1, "a", "y"}},
      {{0, "b", "x"}, {1, "c", "x"}, {2, "a", "y"}},
      {{0, "b", "x"}, {2, "b", "y"}, {0, "c", "y"}},
      {{1, "a", "x"}, {2, "a", "y"}, {1, "c", "x"}},
      {{0, "b", "x"}, {0, "b", "y"}, {1, "a", "y"}},
  };
  for (const std::vector<Link>& links : circles) {
    TDVSelectParser parser;
    TDVTableDef* tables[] = {AddTable(parser, "a", "a"), AddTable(parser, "b", "b"),
                             AddTable(parser, "c", "c")};
    AddColumn(tables[0], "x");
    for (const Link& link : links) {
      TDVJoinDef* join = tables[link.from]->Joins().Add();
      join->LeftField = link.field;
      join->RightTable = link.to;
      join->RightField = link.field;
    }
    const std::string sql = parser.GetSQL();
    // Streaming sql makes a failure print the statement that SQLite refused.
    EXPECT_EQ(SqliteError(sql), "") << sql;
    TDVSelectParser again;
    again.SetSQL(sql);
    // ASSERT ends the whole test here, so a failed read does not go on to compare text from a
    // model that was not built.
    ASSERT_TRUE(again.Success()) << sql;
    // Writing, reading back and writing again must give the same text, character for character.
    EXPECT_EQ(again.GetSQL(), sql);
    // A table joined twice would make two tables of one alias, which the reader refuses.
    EXPECT_EQ(again.TableDefs().Count(), 3) << sql;
  }
}

TEST(Generator, CriterionValuesFollowTheOperator) {
  struct Case {
    const char* op;
    std::vector<std::string> values;
    const char* expected;
  };
  // BETWEEN with one value writes that value and a trailing blank. An empty IN or NOT IN writes
  // nothing. An unknown operator writes the expression and the operator but drops its value.
  const Case cases[] = {
      {"BETWEEN", {"1", "5"}, "x BETWEEN 1 AND 5"},
      {"BETWEEN", {"1"}, "x BETWEEN 1 "},
      {"IS NULL", {}, "x IS NULL"},
      {"IN", {"1", "2", "3"}, "x IN (1, 2, 3)"},
      {"NOT IN", {}, ""},
      {"IN", {}, ""},
      {"NOT IN", {"4"}, "x NOT IN (4)"},
      {"UNKNOWN", {"1"}, "x UNKNOWN"},
  };
  for (const Case& c : cases) {
    TDVSelectParser parser;
    // With quoting off, x comes out bare, so the expected texts can be written plainly.
    parser.Scanner()->QuoteIdentifiers = false;
    TDVCriterion* condition = parser.WhereItems().Add();
    condition->Expression().SetText("x");
    condition->Expression().SetKind(dvekField);
    for (const std::string& v : c.values) {
      TDVFunctionDef* value = condition->Values().Add();
      value->SetText(v);
      value->SetKind(dvekInteger);
    }
    // The operator is set only after the values are added; the output depends on the pair, not on
    // the order of setting them.
    condition->OperatorName = c.op;
    // The criterion on its own writes no surrounding parentheses; those come from the list that
    // holds it, as in the expected WHERE texts.
    EXPECT_EQ(condition->GetSQL(), c.expected) << c.op;
  }
}

// A list operator chosen before any value is an unfinished condition: no engine reads every
// empty list, so it is left out with its connective, and a clause of nothing else goes too.
TEST(Generator, EmptyListsAreLeftOut) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> conditions;  // operator, value ("" none)
    TDVGroupKind kind;
    const char* where;
  };
  // Case two drops the IN and its AND. Case three drops the leading IN, so the OR joins only the
  // two conditions left. Case four keeps NOT around the single condition left. Case one leaves
  // nothing, so WHERE goes too.
  const Case cases[] = {
      {{{"NOT IN", ""}}, dvgkAll, ""},
      {{{"=", "1"}, {"IN", ""}}, dvgkAll, "WHERE\r\n  (x = 1)\r\n"},
      {{{"IN", ""}, {"=", "1"}, {"<", "5"}}, dvgkAny, "WHERE\r\n  (x = 1) OR \r\n  (x < 5)\r\n"},
      {{{"IN", ""}, {"=", "1"}}, dvgkNone, "WHERE\r\n  NOT ((x = 1))\r\n"},
  };
  for (const Case& c : cases) {
    TDVSelectParser parser;
    parser.Scanner()->QuoteIdentifiers = false;
    AddColumn(AddTable(parser, "t", "t"), "x");
    parser.WhereItems().GroupKind = c.kind;
    for (const auto& [op, value] : c.conditions) {
      TDVCriterion* condition = parser.WhereItems().Add();
      condition->Expression().SetText("x");
      condition->Expression().SetKind(dvekField);
      condition->OperatorName = op;
      // An empty value string means no value node is added at all.
      if (*value) {
        TDVFunctionDef* node = condition->Values().Add();
        node->SetText(value);
        node->SetKind(dvekInteger);
      }
    }
    EXPECT_EQ(parser.WhereItems().GetSQL(), c.where);
    // The WHERE text already ends with CRLF, so it is appended directly after the FROM lines.
    EXPECT_EQ(parser.GetSQL(), Lines({"SELECT ", "  t.x", "FROM", "  t"}) + c.where);
  }
  // A group of unfinished conditions only goes as a whole.
  TDVSelectParser parser;
  // The group's only child has an IN operator and no expression or values, so the group as a whole
  // writes nothing.
  TDVCriterion* group = parser.WhereItems().Add();
  group->Criterions().Add()->OperatorName = "IN";
  EXPECT_EQ(parser.WhereItems().GetSQL(), "");
}

TEST(Generator, ListTypedAsOneTextKeepsItsParentheses) {
  TDVSelectParser parser;
  TDVCriterion* condition = parser.WhereItems().Add();
  condition->Expression().SetText("x");
  condition->OperatorName = "IN";
  // One value whose text already carries parentheses is not wrapped again; no kind is set on it.
  condition->Values().Add()->SetText("(1, 2)");
  EXPECT_EQ(condition->GetSQL(), "x IN (1, 2)");
}

TEST(Generator, StringConstants) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{"'abc'", "'abc'"}, {"abc", "'abc'"},     {"it's", "'it''s'"},
               {"", "''"},         {"\"abc\"", "'abc'"}, {"'it''s'", "'it''s'"}};
  for (const Case& c : cases) {
    TDVFunctionDef node;
    node.SetText(c.text);
    node.SetKind(dvekString);
    EXPECT_EQ(node.GetSQL(), c.expected) << c.text;
  }
}

// The writers gather short pieces before they append them to the text: names and columns
// longer than that room, and columns that write nothing after long ones, must come out as
// short ones do.
TEST(Generator, LongNamesAndEmptyColumnsAroundTheWriteBuffer) {
  struct Case {
    size_t length;  // of the column name
    bool quoteInside;
    bool emptyColumnAfter;
  } cases[] = {{1, false, false},   {250, false, true}, {254, false, false}, {255, true, false},
               {256, false, true},  {257, true, true},  {300, false, false}, {600, true, true},
               {1000, false, true}, {1000, true, false}};
  for (const Case& c : cases) {
    std::string name(c.length, 'n');
    std::string quoted = name;
    if (c.quoteInside) {
      // For length 255, index 127 becomes a double quote. quoted doubles it, giving 256
      // characters, the way it must appear inside a quoted name.
      name[c.length / 2] = '"';
      quoted = name.substr(0, c.length / 2) + "\"\"" + name.substr(c.length / 2 + 1);
    }
    const std::string table(c.length, 't');
    TDVSelectParser parser;
    TDVTableDef* t = AddTable(parser, table, "a");
    TDVTableDef* u = AddTable(parser, "u", "b");
    AddColumn(t, name);
    // The empty dvekNone column adds no line and no comma to the expected text.
    if (c.emptyColumnAfter) AddColumn(t, "", dvekNone);
    // The output name is the column name with "x" appended, which must come out after AS.
    AddColumn(u, name)->SetOutputName(name + "x");
    TDVJoinDef* join = t->Joins().Add();
    join->LeftField = name;
    join->RightTable = "b";
    join->RightField = name;
    TDVCriterion* where = parser.WhereItems().Add();
    where->Expression().SetText(name);
    where->Expression().SetKind(dvekField);
    where->OperatorName = "=";
    where->Values().Add()->SetText("'" + std::string(c.length, 'v') + "'");
    // The path "a." + name is written as the alias and the name, each quoted.
    parser.OrderByItems().AddOrder("a." + name, true);

    const std::string q = "\"" + quoted + "\"";
    // An output name goes in quotes only when it would not read back without them.
    const std::string alias = c.quoteInside ? "\"" + quoted + "x\"" : name + "x";
    // The WHERE expression has no table qualifier and is written as q alone. The long table name
    // is written quoted and followed by its alias "a".
    const std::string expected =
        "SELECT \r\n  \"a\"." + q + ",\r\n  \"b\"." + q + " AS " + alias + "\r\nFROM\r\n  \"" +
        table + "\" \"a\" \r\n  INNER JOIN \"u\" \"b\" ON (\"a\"." + q + " = \"b\"." + q +
        ")\r\nWHERE\r\n  (" + q + " = '" + std::string(c.length, 'v') +
        "')\r\nORDER BY\r\n  \"a\"." + q + " DESC\r\n";
    EXPECT_EQ(parser.GetSQL(), expected) << c.length;
  }
}

// The writers decide on the quotes of the common names themselves; every name must come out as
// the scanner's own quoting functions write it.
TEST(Generator, NamesAndPathsAsTheScannerQuotesThem) {
  const char* names[] = {"",
                         "*",
                         "a",
                         "1",
                         "12a",
                         "a.b",
                         "a.b.c",
                         "a.",
                         ".a",
                         "a..b",
                         "a.*",
                         "1.2",
                         "select",
                         "count",
                         "a b",
                         "_x",
                         "\"a\"",
                         "a\"b",
                         "\"a\".b",
                         "a.\"b\"",
                         "\"a.b\".c",
                         "\"\"",
                         "Name",
                         "x1.y2",
                         "\"a\".\"b\"",
                         "\"a\"\".x\".\"b\"",
                         "\"a\".",
                         "\"a\".\"b\".",
                         "\"a\"..\"b\"",
                         "\"a\"b",
                         "\"a\".\"b\"c",
                         "\"a\".*",
                         "\"\".\"\"",
                         "\"a"};
  // Every name is checked both with quoting forced on and with quoting left to the scanner.
  for (bool quoteAll : {true, false}) {
    for (const char* name : names) {
      TDVSelectParser parser;
      parser.Scanner()->QuoteIdentifiers = quoteAll;
      const TDVSQLScanner& scanner = *parser.Scanner();
      // A field of no table is a path.
      TDVFunctionDef node;
      // Setting the parser makes the node follow that parser's scanner settings when it writes.
      node.SetParser(&parser);
      node.SetText(name);
      node.SetKind(dvekField);
      // A field node with no table is written as a dotted path, exactly as QuoteName gives it.
      EXPECT_EQ(node.GetSQL(), scanner.QuoteName(name)) << name << " " << quoteAll;
      // A field of a table is its table's name and its own, each a single name.
      TDVTableDef* table = AddTable(parser, name, name);
      AddColumn(table, name)->SetOutputName("o");
      std::string column;
      // AppendSQL adds the column's text to the string.
      table->Fields().Items(0)->AppendSQL(column);
      const std::string single = scanner.QuoteSingleName(name);
      // An empty name writes no qualifier at all, not a lone dot.
      const std::string qualifier = *name ? single + "." : std::string();
      // The "*" column gets no AS clause, even though an output name was set.
      EXPECT_EQ(column, qualifier + single + (std::string(name) == "*" ? "" : " AS o"))
          << name << " " << quoteAll;
    }
  }
}

// Paths with quoted parts: a path of quoted names only stays as it is; any other part is
// decided on by itself.
TEST(Generator, PathsWithQuotedParts) {
  struct Case {
    const char* path;
    const char* quoteAll;   // QuoteIdentifiers on
    const char* plainOnes;  // QuoteIdentifiers off: names that need none go without
  } cases[] = {
      {"\"a\".\"b\"", "\"a\".\"b\"", "\"a\".\"b\""},
      {"\"a\"\".x\".\"b\"", "\"a\"\".x\".\"b\"", "\"a\"\".x\".\"b\""},
      {"\"a\".", "\"a\".\"\"", "\"a\".\"\""},
      {"\"a\".\"b\".", "\"a\".\"b\".\"\"", "\"a\".\"b\".\"\""},
      {"\"a\"..\"b\"", "\"a\".\"\".\"b\"", "\"a\".\"\".\"b\""},
      {"\"a\"b", "\"\"\"a\"\"b\"", "\"\"\"a\"\"b\""},
      {"\"a\".\"b\"c", "\"a\".\"\"\"b\"\"c\"", "\"a\".\"\"\"b\"\"c\""},
      {"\"a\".*", "\"a\".*", "\"a\".*"},
      {"\"\".\"\"", "\"\".\"\"", "\"\".\"\""},
      {"\"a", "\"\"\"a\"", "\"\"\"a\""},
      {"\"a\".b", "\"a\".\"b\"", "\"a\".b"},
      {"a.\"b\"", "\"a\".\"b\"", "a.\"b\""},
      {"\"a.b\".c", "\"a.b\".\"c\"", "\"a.b\".c"},
  };
  for (const Case& c : cases) {
    for (bool quoteAll : {true, false}) {
      TDVSelectParser parser;
      parser.Scanner()->QuoteIdentifiers = quoteAll;
      TDVFunctionDef node;
      node.SetParser(&parser);
      node.SetText(c.path);
      node.SetKind(dvekField);
      const std::string expected = quoteAll ? c.quoteAll : c.plainOnes;
      EXPECT_EQ(node.GetSQL(), expected) << c.path << " " << quoteAll;
      // The node and the scanner must agree on every path.
      EXPECT_EQ(parser.Scanner()->QuoteName(c.path), expected) << c.path << " " << quoteAll;
    }
  }
}

// Arguments are written as their own AppendSQL writes them, whatever their class.
TEST(Generator, ArgumentsOfEveryClassWriteAsTheirAppendSQL) {
  class TTaggedNode : public TDVFunctionDef {
   public:
    // Wraps the text in angle brackets, so the expected text shows which AppendSQL wrote each
    // argument.
    void AppendSQL(std::string& s) const override { s += "<" + Text() + ">"; }
  };
  class TTaggedList : public TDVFunctionDefs {
   public:
    TTaggedList() : TDVFunctionDefs(nullptr) {}

   protected:
    // Makes Add on this list create TTaggedNode items.
    std::unique_ptr<TDVCollectionItem> CreateItem() override {
      return std::make_unique<TTaggedNode>();
    }
  };
  TTaggedList tagged;
  tagged.Add()->SetText("x");
  TDVFieldDefs columns(nullptr);
  TDVFieldDef* column = columns.Add();
  column->SetText("c");
  column->SetKind(dvekField);
  column->SetOutputName("d");

  TDVFunctionDef call;
  call.SetText("f");
  call.SetKind(dvekFunction);
  call.Args().Add()->SetText("1");
  // After both TakeItems calls, the arguments write after "1" in the order taken, and the column
  // keeps its " AS d" as its own AppendSQL writes it.
  call.Args().TakeItems(tagged);
  call.Args().TakeItems(columns);
  EXPECT_EQ(call.GetSQL(), "f(1, <x>, c AS d)");

  TDVCriterion criterion;
  criterion.Expression().SetText("a");
  criterion.OperatorName = "=";
  criterion.Values().TakeItems(call.Args());
  // An "=" criterion with several values writes them all, comma-separated, after the operator.
  EXPECT_EQ(criterion.GetSQL(), "a = 1, <x>, c AS d");
}

TEST(Generator, GetSQLTwiceGivesTheSameText) {
  TDVSelectParser parser;
  parser.SetSQL("SELECT c.City, COUNT(*) FROM customer c GROUP BY c.City ORDER BY 2 DESC");
  const std::string first = parser.GetSQL();
  // Writing must not change the model: the second call gives the text the first one did.
  EXPECT_EQ(parser.GetSQL(), first);
}

}  // namespace
}  // namespace dravel
