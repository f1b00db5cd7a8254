// The query model's own rules: positions, output names, renaming and removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DVSelectParser.h"

namespace dravel {
namespace {

class ModelTest : public ::testing::Test {
 protected:
  TDVTableDef* Table(const std::string& name, const std::string& alias) {
    TDVTableDef* table = parser.TableDefs().Add();
    table->SetTableName(name);
    table->SetAlias(alias);
    return table;
  }
  // The first table of the list whose name (or alias) is `key`, found by a walk of the list.
  TDVTableDef* Scanned(const std::string& key, bool byAlias) {
    TDVTableDefs& tables = parser.TableDefs();
    for (int i = 0; i < tables.Count(); ++i)
      if ((byAlias ? tables.Items(i)->Alias() : tables.Items(i)->TableName()) == key)
        return tables.Items(i);
    return nullptr;
  }
  // Steps that change the table list, each with what it does.
  using Steps = std::vector<std::pair<const char*, std::function<void()>>>;
  TDVFieldDef* Column(TDVTableDef* table, const std::string& text, TDVExprKind kind = dvekField) {
    TDVFieldDef* column = table->Fields().Add();
    column->SetText(text);
    column->SetKind(kind);
    return column;
  }
  TDVSelectParser parser;
};

TEST_F(ModelTest, FromItemsAndColumnsAreQuoted) {
  TDVTableDef* c = Table("customer", "c");
  EXPECT_EQ(c->GetSQL(), "  \"customer\" \"c\"");
  EXPECT_EQ(Column(c, "Name")->GetSQL(), "\"c\".\"Name\"");
  TDVTableDef* db = Table("customer.db", "customer.db");
  EXPECT_EQ(db->GetSQL(), "  \"customer.db\"");
  EXPECT_EQ(Column(db, "CustNo")->GetSQL(), "\"customer.db\".\"CustNo\"");
  parser.Scanner()->QuoteIdentifiers = false;
  EXPECT_EQ(Column(c, "City")->GetSQL(), "c.City");
  // A name with a point is still written in quotes, so that it reads back as one name.
  EXPECT_EQ(db->GetSQL(), "  \"customer.db\"");
}

TEST_F(ModelTest, OutputNames) {
  TDVTableDef* o = Table("orders", "o");
  TDVFieldDef* amount = Column(o, "Amount");
  amount->SetOutputName("Total");
  EXPECT_EQ(amount->GetSQL(), "\"o\".\"Amount\" AS Total");
  amount->SetOutputName("My Total");
  EXPECT_EQ(amount->GetSQL(), "\"o\".\"Amount\" AS \"My Total\"");
  EXPECT_EQ(Column(o, "COUNT", dvekFunction)->OutputName(), "FIELD_1");
  EXPECT_EQ(Column(o, "MAX", dvekFunction)->OutputName(), "FIELD_2");
  // A freed number is taken again first.
  o->Fields().Delete(1);
  EXPECT_EQ(Column(o, "MIN", dvekFunction)->OutputName(), "FIELD_1");
}

TEST_F(ModelTest, OutputNameFollowsTextUniquely) {
  TDVTableDef* a = Table("a", "a");
  TDVTableDef* b = Table("b", "b");
  TDVFieldDef* first = Column(a, "Name");
  TDVFieldDef* second = Column(b, "Other");
  second->SetText("Name");
  EXPECT_EQ(first->OutputName(), "Name");
  EXPECT_EQ(second->OutputName(), "Name1");
  second->SetText("Name");
  EXPECT_EQ(second->OutputName(), "Name1");
}

TEST_F(ModelTest, DuplicateNamesInOneTableAreRepairedAfterABatch) {
  TDVTableDef* a = Table("a", "a");
  TDVFieldDef* first = a->Fields().Add();
  TDVFieldDef* second = a->Fields().Add();
  parser.TableDefs().BeginUpdate();
  TDVFieldDef scratch;
  scratch.SetText("Name");
  scratch.SetKind(dvekField);
  first->Assign(scratch);
  second->Assign(scratch);
  parser.TableDefs().EndUpdate();
  EXPECT_EQ(first->OutputName(), "Name");
  EXPECT_EQ(second->OutputName(), "Name1");
}

TEST_F(ModelTest, PositionsStayWithoutGaps) {
  TDVTableDef* a = Table("a", "a");
  TDVTableDef* b = Table("b", "b");
  TDVFieldDef* x = Column(a, "x");
  TDVFieldDef* y = Column(b, "y");
  TDVFieldDef* z = Column(a, "z");
  EXPECT_EQ(parser.TableDefs().FieldCount(), 3);
  EXPECT_EQ(z->FieldIndex(), 2);
  a->Fields().Delete(0);
  EXPECT_EQ(y->FieldIndex(), 0);
  EXPECT_EQ(z->FieldIndex(), 1);
  EXPECT_EQ(parser.TableDefs().FieldByIndex(1), z);
  EXPECT_EQ(parser.TableDefs().FieldByIndex(5), nullptr);
  (void)x;
  parser.TableDefs().Delete(1);
  EXPECT_EQ(z->FieldIndex(), 0);
  EXPECT_EQ(parser.TableDefs().FieldCount(), 1);
}

// Several columns of a table deleted at once leave the model as deleting them one by one does:
// the positions of the columns of every table close up, and the freed output names are free.
TEST(FieldDefs, DeletingSeveralAtOnceEqualsDeletingOneByOne) {
  // a's columns are x0, x1 AS Total, x2, COUNT(...) (named FIELD_1), x4; b's sit between them.
  const auto build = [](TDVSelectParser& parser) {
    TDVTableDef* a = parser.TableDefs().Add("a", "a");
    TDVTableDef* b = parser.TableDefs().Add("b", "b");
    for (int i = 0; i < 5; ++i) {
      TDVFieldDef* column = a->Fields().Add();
      column->SetText(i == 3 ? "COUNT" : "x" + std::to_string(i));
      column->SetKind(i == 3 ? dvekFunction : dvekField);
      if (i == 1) column->SetOutputName("Total");
      TDVFieldDef* other = b->Fields().Add();
      other->SetText("y" + std::to_string(i));
      other->SetKind(dvekField);
    }
    return a;
  };
  const std::vector<std::pair<const char*, std::vector<int>>> cases = {
      {"none", {}},
      {"the first", {0}},
      {"the last", {4}},
      {"a named one and a numbered one", {1, 3}},
      {"every other", {0, 2, 4}},
      {"all", {0, 1, 2, 3, 4}},
  };
  for (const auto& [name, indexes] : cases) {
    SCOPED_TRACE(name);
    TDVSelectParser atOnce;
    TDVSelectParser oneByOne;
    build(atOnce)->Fields().Delete(indexes);
    TDVTableDef* a = build(oneByOne);
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) a->Fields().Delete(*it);
    EXPECT_EQ(atOnce.GetSQL(), oneByOne.GetSQL());
    const TDVTableDefs& tables = atOnce.TableDefs();
    ASSERT_EQ(tables.FieldCount(), oneByOne.TableDefs().FieldCount());
    for (int i = 0; i < tables.FieldCount(); ++i) {
      ASSERT_NE(tables.FieldByIndex(i), nullptr) << i;
      EXPECT_EQ(tables.FieldByIndex(i)->GetSQL(), oneByOne.TableDefs().FieldByIndex(i)->GetSQL());
    }
    for (const char* output : {"Total", "FIELD_1"})
      EXPECT_EQ(tables.OutputNameUsed(output), oneByOne.TableDefs().OutputNameUsed(output))
          << output;
  }
}

TEST_F(ModelTest, JoinsFollowRenamesAndRemovals) {
  TDVTableDef* c = Table("customer", "c");
  TDVTableDef* o = Table("orders", "o");
  Table("items", "i");
  TDVJoinDef* join = c->Joins().Add();
  join->LeftField = "CustNo";
  join->RightTable = "o";
  join->RightField = "CustNo";
  EXPECT_EQ(join->GetSQL(), "INNER JOIN \"orders\" \"o\" ON (\"c\".\"CustNo\" = \"o\".\"CustNo\")");
  join->JoinKind = dvjkLeftOuter;
  EXPECT_EQ(join->GetSQL().rfind("LEFT OUTER JOIN", 0), 0u);
  EXPECT_TRUE(parser.TableDefs().IsJoined(o));
  o->SetAlias("ord");
  EXPECT_EQ(join->RightTable, "ord");
  EXPECT_EQ(parser.TableDefs().FindByAlias("ord"), o);
  EXPECT_EQ(parser.TableDefs().FindByAlias("o"), nullptr);

  // A join to a column that is not in the select list survives other changes.
  parser.TableDefs().Delete(2);
  EXPECT_EQ(c->Joins().Count(), 1);

  parser.OrderByItems().AddOrder("ord.Amount", true);
  parser.OrderByItems().AddOrder("c.Name", false);
  parser.TableDefs().Delete(1);
  EXPECT_EQ(c->Joins().Count(), 0);
  ASSERT_EQ(parser.OrderByItems().Count(), 1);
  EXPECT_EQ(parser.OrderByItems()[0], "c.Name");
}

TEST_F(ModelTest, BrokenJoinWritesNothing) {
  TDVTableDef* c = Table("customer", "c");
  TDVJoinDef* join = c->Joins().Add();
  join->LeftField = "x";
  join->RightTable = "nowhere";
  join->RightField = "x";
  EXPECT_EQ(join->GetSQL(), "");
  parser.TableDefs().RemoveBrokenJoins();
  EXPECT_EQ(c->Joins().Count(), 0);
}

// A join goes when its right field can mean no column of the target; a join to a field outside
// the select list stays, and the statement goes on joining by it.
TEST(BrokenJoins, GoByTheirRightFieldOnly) {
  struct Case {
    const char* name;
    const char* rightField;
    bool kept;
  };
  const Case cases[] = {
      {"a field outside the select list", "CustNo", true},
      {"a field of the select list", "Name", true},
      {"no field", "", false},
      {"a blank field", " \t", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDVSelectParser parser;
    TDVTableDefs& tables = parser.TableDefs();
    TDVTableDef* customer = tables.Add("customer", "c");
    TDVTableDef* orders = tables.Add("orders", "o");
    tables.Add("items", "i");
    for (TDVTableDef* table : {customer, orders}) {
      TDVFieldDef* name = table->Fields().Add();
      name->SetText("Name");
      name->SetKind(dvekField);
    }
    TDVJoinDef* join = customer->Joins().Add();
    join->LeftField = "CustNo";
    join->RightTable = "o";
    join->RightField = c.rightField;
    const std::string joined = "INNER JOIN \"orders\" \"o\" ON (\"c\".\"CustNo\" = \"o\".\"" +
                               std::string(c.rightField) + "\")";
    tables.Delete(2);  // the items table goes, and the broken joins with it
    EXPECT_EQ(customer->Joins().Count(), c.kept ? 1 : 0);
    const std::string sql = parser.GetSQL();
    EXPECT_EQ(sql.find(joined) != std::string::npos, c.kept) << sql;
    EXPECT_EQ(sql.find("JOIN") != std::string::npos, c.kept) << sql;
  }
}

TEST_F(ModelTest, TableNameCarriesIntoAnUnchangedAlias) {
  TDVTableDef* t = Table("customer", "customer");
  t->SetTableName("client");
  EXPECT_EQ(t->Alias(), "client");
  t->SetAlias("c");
  t->SetTableName("customer");
  EXPECT_EQ(t->Alias(), "c");
}

// FindByName answers the first table of a name in list order, whatever happened to the list.
TEST_F(ModelTest, FindByNameFollowsTheListThroughChanges) {
  TDVTableDefs& tables = parser.TableDefs();
  TDVTableDef* other = nullptr;
  const Steps steps = {
      {"append",
       [&] {
         Table("orders", "o1");
         Table("items", "i");
         Table("orders", "o2");
       }},
      {"append a name that is taken", [&] { Table("items", "i2"); }},
      {"rename the first of a name", [&] { tables.Items(0)->SetTableName("parts"); }},
      {"rename the last to a taken name", [&] { tables.Items(3)->SetTableName("orders"); }},
      {"rename the last to a new name", [&] { tables.Items(3)->SetTableName("stock"); }},
      {"rename a middle one to an earlier name", [&] { tables.Items(2)->SetTableName("parts"); }},
      {"move a later table of a name to the front", [&] { tables.Move(2, 0); }},
      {"append one without a name", [&] { tables.Add(); }},
      {"delete the first of a name", [&] { tables.Delete(0); }},
      {"delete the last", [&] { tables.Delete(tables.Count() - 1); }},
      {"assign another table",
       [&] {
         other = Table("customer", "c");
         tables.Items(0)->Assign(*other);
       }},
      {"reorder",
       [&] {
         tables.Reorder({other, tables.Items(1)});
       }},
      {"clear and append",
       [&] {
         tables.Clear();
         Table("orders", "o");
       }},
  };
  const std::vector<std::string> names{"orders", "items", "parts", "stock", "customer", ""};
  for (const auto& [what, step] : steps) {
    // Ask first, so that the step has to keep an answer already given up to date.
    for (const std::string& name : names) tables.FindByName(name);
    step();
    for (const std::string& name : names)
      EXPECT_EQ(tables.FindByName(name), Scanned(name, false)) << what << ": " << name;
  }
}

// FindByAlias answers the first table of an alias in list order while aliases are shared, given
// up and taken again, and joins follow every rename of the alias they lead to.
TEST_F(ModelTest, FindByAliasFollowsSharedAliases) {
  TDVTableDefs& tables = parser.TableDefs();
  TDVJoinDef* join = nullptr;
  const Steps steps = {
      {"append three", [&] { Table("t0", "a"), Table("t1", "b"), Table("t2", "c"); }},
      {"the last takes a taken alias", [&] { tables.Items(2)->SetAlias("a"); }},
      {"a middle one takes it too", [&] { tables.Items(1)->SetAlias("a"); }},
      {"the first gives it up", [&] { tables.Items(0)->SetAlias("b"); }},
      {"the first takes it again", [&] { tables.Items(0)->SetAlias("a"); }},
      {"a table named like an alias", [&] { Table("a", "d"); }},
      {"delete the first of a shared alias", [&] { tables.Delete(0); }},
      {"delete a later one of a shared alias", [&] { tables.Delete(1); }},
      {"delete the only one", [&] { tables.Delete(0); }},
      {"one without alias takes a free one", [&] { tables.Add()->SetAlias("c"); }},
      {"clear and append",
       [&] {
         tables.Clear();
         Table("t0", "a"), Table("t1", "b");
       }},
      {"a join follows a rename after the clear",
       [&] {
         join = tables.Items(0)->Joins().Add();
         join->RightTable = "b";
         tables.Items(1)->SetAlias("c");
       }},
  };
  const std::vector<std::string> aliases{"a", "b", "c", "d", ""};
  for (const auto& [what, step] : steps) {
    step();
    for (const std::string& alias : aliases)
      EXPECT_EQ(tables.FindByAlias(alias), Scanned(alias, true)) << what << ": " << alias;
  }
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->RightTable, "c");
}

// Add with a name and an alias leaves the list as Add, SetTableName and SetAlias do, also where
// the new table meets aliases, names and joins of the tables before it.
TEST(TableDefs, AddWithNamesDoesWhatTheSettersDo) {
  struct Case {
    const char* name;
    const char* alias;
  };
  const Case cases[] = {
      {"orders", "o"}, {"orders", "orders"}, {"orders", ""}, {"", "o"},         {"", ""},
      {"c", "x"},      {"x", "c"},           {"c", "c"},     {"customer", "c"}, {"o", "p"},
  };
  // Two tables, one joined to the other, and the index of names made before the new table comes.
  auto prelude = [](TDVSelectParser& parser) {
    TDVTableDefs& tables = parser.TableDefs();
    TDVTableDef* c = tables.Add();
    c->SetTableName("customer");
    c->SetAlias("c");
    TDVTableDef* o = tables.Add();
    o->SetTableName("o");
    TDVJoinDef* join = c->Joins().Add();
    join->LeftField = "id";
    join->RightTable = "o";
    join->RightField = "id";
    tables.FindByName("customer");
  };
  const std::vector<std::string> keys{"orders", "o", "c", "x", "p", "customer", ""};
  for (const Case& c : cases) {
    TDVSelectParser byAdd, bySetters;
    prelude(byAdd);
    prelude(bySetters);
    TDVTableDef* added = byAdd.TableDefs().Add(c.name, c.alias);
    TDVTableDef* set = bySetters.TableDefs().Add();
    set->SetTableName(c.name);
    set->SetAlias(c.alias);
    const std::string what = std::string(c.name) + " " + c.alias;
    EXPECT_EQ(added->TableName(), set->TableName()) << what;
    EXPECT_EQ(added->Alias(), set->Alias()) << what;
    EXPECT_EQ(byAdd.TableDefs().Items(0)->Joins().Items(0)->RightTable,
              bySetters.TableDefs().Items(0)->Joins().Items(0)->RightTable)
        << what;
    for (const std::string& key : keys) {
      TDVTableDefs& a = byAdd.TableDefs();
      TDVTableDefs& b = bySetters.TableDefs();
      auto position = [](TDVTableDefs& tables, const TDVTableDef* table) {
        return table ? tables.IndexOf(table) : -1;
      };
      EXPECT_EQ(position(a, a.FindByAlias(key)), position(b, b.FindByAlias(key))) << what << key;
      EXPECT_EQ(position(a, a.FindByName(key)), position(b, b.FindByName(key))) << what << key;
    }
    EXPECT_EQ(byAdd.GetSQL(), bySetters.GetSQL()) << what;
  }
}

TEST_F(ModelTest, GroupByComesFromTheSelectList) {
  TDVTableDef* c = Table("customer", "c");
  Column(c, "Name");
  EXPECT_EQ(parser.GroupByItems().GetSQL(), "");
  TDVFieldDef* sum = Column(c, "SUM", dvekFunction);
  sum->Args().Add()->SetText("Amount");
  EXPECT_EQ(parser.GroupByItems().GetSQL(), "GROUP BY\r\n  \"c\".\"Name\"\r\n");
}

TEST(Operators, Lookups) {
  TDVSelectParser parser;
  const TDVOperators& ops = parser.Operators();
  ASSERT_EQ(ops.Count(), 14);
  bool partial = false;
  EXPECT_EQ(ops.FindOperator("NOT", partial)->Caption, "NOT LIKE");
  EXPECT_TRUE(partial);
  EXPECT_EQ(ops.FindOperator("<", partial)->Caption, "<>");
  EXPECT_TRUE(partial);
  EXPECT_EQ(ops.FindOperator("like", partial)->Caption, "LIKE");
  EXPECT_FALSE(partial);
  EXPECT_EQ(ops.FindByCaption("like"), nullptr);
  EXPECT_EQ(ops.FindByName("BETWEEN")->Count, 2);
  EXPECT_EQ(GroupKindCaption(dvgkNotAll), "Not all");
  EXPECT_EQ(GroupKindCaption(9), "");
}

}  // namespace
}  // namespace dravel
