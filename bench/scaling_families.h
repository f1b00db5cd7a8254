// The generated statements of the scaling measurements: families whose size n doubles, each
// statement checked to be read whole before it is measured. dravel_scaling_bench times them and
// dravel_core_instructions counts their instructions.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "DVSelectParser.h"

namespace dravel_bench {

//   select      select list of n columns (qualified, aliased, bare)
//   join_chain  FROM t0 INNER JOIN t1 ON (t0.id = t1.pid) INNER JOIN t2 ... (n tables)
//   comma_from  FROM t0, t1, ..., tn-1 (n tables)
//   comma_alias FROM t0 a0, t1 a1, ..., tn-1 an-1 (n tables, each with an alias)
//   where       WHERE tree of n conditions: groups of 5 conditions joined by AND, five groups
//               joined by OR into a block, blocks joined by AND (nesting depth bounded); the
//               operators cycle through =, <, LIKE, IN (...), BETWEEN, IS NULL, <>, IS NOT NULL.
//   kept        select list of n columns kept as text (CASE, CAST, window functions), a comment
//               before each
//   sort_expr   ORDER BY n expressions (arithmetic, calls, NULLS LAST), a comment after each
//   nested      n queries nested in each other as derived tables, each with a condition and a
//               correlated EXISTS of its own (sizes of their own: up to the nesting limit)
//   union       n parts joined by UNION and UNION ALL, each with a condition, and an ORDER BY
//               of the whole
struct Family {
  const char* name;
  std::function<std::string(int)> generate;
  std::function<int(const dravel::TDVSelectParser&)> items;  // what n must be in the model
  std::map<int, std::string> text;                           // n -> statement
  // The sizes of the family when they are not those of the others: nesting stops at the
  // nesting limit.
  std::vector<int> sizes = {};
};

// The sizes a family is measured at: its own, else the common ones.
inline const std::vector<int>& SizesOf(const Family& family, const std::vector<int>& common) {
  return family.sizes.empty() ? common : family.sizes;
}

// The families above, without texts yet.
std::vector<Family> ScalingFamilies();

// The sizes from `minN` on, doubling while they are at most `maxN`.
std::vector<int> DoublingSizes(int minN, int maxN);

// Generates the statement of every family for every size and parses it once: a statement that
// is refused, or whose model does not hold n items, is described on `errors` and false is
// returned. One line per family goes to `log`.
bool GenerateAndCheck(std::vector<Family>& families, const std::vector<int>& sizes,
                      std::ostream& log, std::ostream& errors);

}  // namespace dravel_bench
