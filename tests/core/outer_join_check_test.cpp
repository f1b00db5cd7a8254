// Conditions of WHERE on the optional side of an outer join are found, with the JOIN whose ON
// takes them; conditions that keep the outer join's made-up rows are left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DVCriteria.h"
#include "DVOuterJoinCheck.h"
#include "DVSelectParser.h"
#include "DVTableDef.h"

namespace dravel {
namespace {

// The condition as written, without the quotes the writer puts around names.
std::string Unquoted(const TDVCriterion& condition) {
  std::string text = condition.GetSQL();
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

TEST(OuterJoinCheck, FindsConditionsThatUndoTheOuterJoin) {
  const struct {
    const char* sql;
    const char* condition;  // the condition found, as written; "" for none
    const char* table;      // the optional table it compares
    const char* joined;     // the table whose JOIN's ON takes it; "" when it cannot move
  } cases[] = {
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE o.total > 10", "o.total > 10", "o",
       "o"},
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE c.name = 'x' AND o.state = 'open'",
       "o.state = 'open'", "o", "o"},
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE o.total BETWEEN 1 AND 5",
       "o.total BETWEEN 1 AND 5", "o", "o"},
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE 'open' = o.state",
       "'open' = o.state", "o", "o"},
      // RIGHT JOIN: the earlier table is the optional one.
      {"SELECT c.id FROM c RIGHT JOIN o ON c.id = o.cid WHERE c.name = 'x'", "c.name = 'x'", "c",
       "o"},
      {"SELECT c.id FROM c FULL JOIN o ON c.id = o.cid WHERE o.total > 1", "o.total > 1", "o",
       "o"},
      {"SELECT c.id FROM c FULL JOIN o ON c.id = o.cid WHERE c.name = 'x'", "c.name = 'x'", "c",
       "o"},
      // The condition names a table that comes in after the JOIN: its ON cannot hold it.
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid JOIN p ON c.id = p.cid "
       "WHERE o.total = p.total",
       "o.total = p.total", "o", ""},
      // About NULL: the made-up rows can pass.
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE o.id IS NULL", "", "", ""},
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE o.id IS NOT NULL", "", "", ""},
      // A function of the field may be true for NULL.
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE coalesce(o.total, 0) = 0", "", "",
       ""},
      // Under OR the row may stand by the other condition.
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE o.total > 1 OR c.name = 'x'", "", "",
       ""},
      // The kept side and inner joins are no fault.
      {"SELECT c.id FROM c LEFT JOIN o ON c.id = o.cid WHERE c.name = 'x'", "", "", ""},
      {"SELECT c.id FROM c JOIN o ON c.id = o.cid WHERE o.total > 10", "", "", ""},
      {"SELECT c.id FROM c, o WHERE o.total > 10", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    TDVSelectParser parser;
    parser.SetSQL(c.sql);
    ASSERT_TRUE(parser.Success());
    const auto found = FindOptionalSideConditions(parser);
    if (*c.condition == '\0') {
      EXPECT_TRUE(found.empty()) << found.front().Condition->GetSQL();
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Unquoted(*found[0].Condition), c.condition);
    EXPECT_EQ(found[0].Table->AliasOrName(), c.table);
    EXPECT_EQ(found[0].JoinedTable ? found[0].JoinedTable->AliasOrName() : "", c.joined);
  }
}

}  // namespace
}  // namespace dravel
