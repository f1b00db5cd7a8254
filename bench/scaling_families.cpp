/*
 * Generates the statements for the scaling benchmarks and checks each against the parser's model
 * before it is timed. Each family pairs a generator for size n with a counter that reads n back
 * from the parsed model. ScalingFamilies lists the families and DoublingSizes gives the common
 * sizes. GenerateAndCheck parses every text once, compares the counted items with n, and stores
 * the text in the family's map under n. That map is filled only there, so the benchmarks can look
 * texts up only after it has returned true.
 */
#include "scaling_families.h"

#include <string>

namespace dravel_bench {

namespace {

// Every line break in the generated text is CR LF, the same form the peer corpus gives the parser.
const char* const kCrLf = "\r\n";

std::string SelectList(int n) {
  std::string s = "SELECT";
  for (int i = 0; i < n; ++i) {
    s += i == 0 ? " " : ",";
    // Every tenth item starts an indented new line; for example i = 10 adds ",\r\n  t.c10 AS a10".
    if (i > 0) s += i % 10 == 0 ? std::string(kCrLf) + "  " : " ";
    const std::string c = "c" + std::to_string(i);
    // The form cycles with i % 3, so n = 4 gives "SELECT t.c0, t.c1 AS a1, c2, t.c3".
    switch (i % 3) {
      case 0:
        s += "t." + c;
        break;
      case 1:
        s += "t." + c + " AS a" + std::to_string(i);
        break;
      default:
        s += c;
        break;
    }
  }
  s += kCrLf;
  s += "FROM t";
  return s;
}

std::string JoinChain(int n) {
  std::string s = "SELECT t0.id";
  s += kCrLf;
  s += "FROM t0";
  // n tables need n - 1 joins, each tying the previous table's id to the new one's pid; n = 3
  // joins t1 on t0 and then t2 on t1.
  for (int i = 1; i < n; ++i) {
    const std::string l = "t" + std::to_string(i - 1), r = "t" + std::to_string(i);
    s += kCrLf;
    s += "  INNER JOIN " + r + " ON (" + l + ".id = " + r + ".pid)";
  }
  return s;
}

// The tables of a comma FROM list, each under an alias of its own when `aliased`.
std::string CommaList(int n, bool aliased) {
  // The selected column follows the first table's alias when there is one.
  std::string s = aliased ? "SELECT a0.id" : "SELECT t0.id";
  s += kCrLf;
  s += "FROM";
  for (int i = 0; i < n; ++i) {
    if (i > 0) s += ",";
    s += i > 0 && i % 10 == 0 ? std::string(kCrLf) + "  " : " ";
    s += "t" + std::to_string(i);
    if (aliased) s += " a" + std::to_string(i);
  }
  return s;
}

std::string CommaFrom(int n) {
  return CommaList(n, false);
}

std::string CommaAlias(int n) {
  return CommaList(n, true);
}

// The operator is chosen by i % 8 and the values come from i; for example i = 11 gives "t.c11 IN
// (11, 12, 13)".
std::string Condition(int i) {
  const std::string c = "t.c" + std::to_string(i), v = std::to_string(i);
  switch (i % 8) {
    case 0:
      return c + " = " + v;
    case 1:
      return c + " < " + v;
    case 2:
      return c + " LIKE 'v" + v + "%'";
    case 3:
      return c + " IN (" + v + ", " + std::to_string(i + 1) + ", " + std::to_string(i + 2) + ")";
    case 4:
      return c + " BETWEEN " + v + " AND " + std::to_string(i + 10);
    case 5:
      return c + " IS NULL";
    case 6:
      return c + " <> 'x" + v + "'";
    default:
      return c + " IS NOT NULL";
  }
}

// n must be a multiple of 25: blocks of five groups of five conditions.
std::string WhereTree(int n) {
  std::string s = "SELECT t.id";
  s += kCrLf;
  s += "FROM t";
  s += kCrLf;
  s += "WHERE";
  int i = 0;
  // n / 25 blocks of five groups of five conditions, so i ends at n; for n = 100 that is 4 blocks.
  // The depth stays the same whatever n is.
  for (int block = 0; block < n / 25; ++block) {
    s += block == 0 ? " " : std::string(kCrLf) + "  AND ";
    s += "(";
    for (int group = 0; group < 5; ++group) {
      if (group > 0) s += " OR ";
      s += "(";
      for (int k = 0; k < 5; ++k, ++i) {
        if (k > 0) s += " AND ";
        s += Condition(i);
      }
      s += ")";
    }
    s += ")";
  }
  return s;
}

// Columns the model keeps as text, sorted by expressions, with a comment before each column.
std::string KeptColumns(int n) {
  std::string s = "SELECT";
  for (int i = 0; i < n; ++i) {
    const std::string c = "t.c" + std::to_string(i), v = std::to_string(i);
    s += i == 0 ? " " : ",";
    // The line comment ends at the CR LF, so the column itself starts on the next line.
    s += "-- column " + v + kCrLf + "  ";
    switch (i % 3) {
      case 0:
        s += "CASE WHEN " + c + " > " + v + " THEN 'x' ELSE " + c + " || '-' END AS k" + v;
        break;
      case 1:
        s += "CAST(" + c + " AS INTEGER) /* cast " + v + " */";
        break;
      default:
        s += "count(*) OVER (PARTITION BY " + c + ")";
        break;
    }
  }
  s += kCrLf;
  s += "FROM t";
  return s;
}

// An ORDER BY of expressions with a comment after each.
std::string SortExpressions(int n) {
  std::string s = "SELECT t.id";
  s += kCrLf;
  s += "FROM t";
  s += kCrLf;
  s += "ORDER BY";
  for (int i = 0; i < n; ++i) {
    const std::string c = "t.c" + std::to_string(i);
    s += i == 0 ? " " : ", ";
    // Odd i gives a length() call sorted DESC NULLS LAST, and even i gives t.ci + i.
    s += i % 2 ? "length(" + c + ") DESC NULLS LAST" : c + " + " + std::to_string(i);
    s += " /* " + std::to_string(i) + " */";
  }
  return s;
}

// n levels of derived tables around the innermost query; each level filters the one inside it
// and asks a correlated EXISTS of another table.
std::string NestedDeep(int n) {
  std::string s = "SELECT t.id, t.a, t.b FROM t WHERE t.a > 0";
  // Each pass wraps the previous query as derived table x_i, so the text has the innermost query
  // plus n - 1 wrappers, which is n levels.
  for (int i = 1; i < n; ++i) {
    const std::string x = "x" + std::to_string(i);
    s = "SELECT " + x + ".id, " + x + ".a, " + x + ".b" + kCrLf + "FROM (" + s + ") " + x +
        kCrLf + "WHERE " + x + ".a > " + std::to_string(i) + " AND EXISTS (SELECT 1 FROM u WHERE u.id = " +
        x + ".id)";
  }
  return s;
}

// n parts of a set operation.
std::string UnionParts(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const std::string t = "t" + std::to_string(i);
    // n parts get n - 1 separators, alternating UNION ALL (odd i) and UNION (even i).
    if (i > 0) s += std::string(kCrLf) + (i % 2 ? "UNION ALL" : "UNION") + kCrLf;
    s += "SELECT " + t + ".a, " + t + ".b FROM " + t + " WHERE " + t + ".a > " + std::to_string(i);
  }
  s += kCrLf;
  s += "ORDER BY 1";
  return s;
}

// Groups do not count: a criterion that has sub-criteria adds their leaves, and any other adds 1,
// so WhereTree(n) counts n.
int LeafConditions(const dravel::TDVCriterions& list) {
  int count = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const dravel::TDVCriterion* c = list.Items(i);
    count += c->Criterions().Count() > 0 ? LeafConditions(c->Criterions()) : 1;
  }
  return count;
}

int SelectItems(const dravel::TDVSelectParser& p) {
  return p.TableDefs().FieldCount();
}
int Tables(const dravel::TDVSelectParser& p) {
  return p.TableDefs().Count();
}
int WhereConditions(const dravel::TDVSelectParser& p) {
  return LeafConditions(p.WhereItems());
}
int SortItems(const dravel::TDVSelectParser& p) {
  return p.OrderByItems().Count();
}
// The levels of derived tables, each query's first table holding the next one.
int NestedLevels(const dravel::TDVSelectParser& p) {
  // The outer query is level 1, and each first table that holds a query adds a level.
  int levels = 1;
  for (const dravel::TDVSelectParser* q = &p;
       q->TableDefs().Count() > 0 && q->TableDefs().Items(0)->Query();
       q = q->TableDefs().Items(0)->Query())
    ++levels;
  return levels;
}
int UnionPartCount(const dravel::TDVSelectParser& p) {
  return p.SetPartCount() + 1;
}

}  // namespace

// nested has sizes of its own, so DoublingSizes and --max-n do not change its statements.
std::vector<Family> ScalingFamilies() {
  return {
      {"select", SelectList, SelectItems, {}},   {"join_chain", JoinChain, Tables, {}},
      {"comma_from", CommaFrom, Tables, {}},     {"comma_alias", CommaAlias, Tables, {}},
      {"where", WhereTree, WhereConditions, {}},
      {"kept", KeptColumns, SelectItems, {}},     {"sort_expr", SortExpressions, SortItems, {}},
      {"nested", NestedDeep, NestedLevels, {}, {15, 30, 60, 120}},
      {"union", UnionParts, UnionPartCount, {}},
  };
}

// minN must be positive for the doubling to end; from 100 up to 12800 this gives 8 sizes, and minN
// above maxN gives none.
std::vector<int> DoublingSizes(int minN, int maxN) {
  std::vector<int> sizes;
  for (int n = minN; n <= maxN; n *= 2) sizes.push_back(n);
  return sizes;
}

bool GenerateAndCheck(std::vector<Family>& families, const std::vector<int>& sizes,
                      std::ostream& log, std::ostream& errors) {
  dravel::TDVSelectParser probe;
  // The callback writes into lastError, which is cleared before each parse, so a printed message
  // belongs to the statement that failed.
  std::string lastError;
  probe.OnParserError = [&](dravel::TDVSelectParser*, const std::string& msg,
                            const std::string& tok, int line, int pos) {
    lastError = msg + " at '" + tok + "' (line " + std::to_string(line) + ", column " +
                std::to_string(pos) + ")";
  };
  for (Family& f : families) {
    for (int n : SizesOf(f, sizes)) {
      const std::string text = f.generate(n);
      lastError.clear();
      probe.SetSQL(text);
      // The model is counted only after a successful parse; -1 marks a refusal.
      const int got = probe.Success() ? f.items(probe) : -1;
      if (!probe.Success() || got != n || probe.GetSQL().empty()) {
        errors << "FATAL: generated statement of family " << f.name << ", n = " << n << " ";
        if (!probe.Success())
          errors << "was refused: " << lastError << "\n";
        else
          errors << "was read with " << got << " items instead of " << n << "\n";
        errors << "start of the text: " << text.substr(0, 300) << "\n";
        return false;
      }
      // A text is stored only after its check passes. The first failure returns false, leaving the
      // texts of the families already done in place.
      f.text[n] = text;
    }
    const std::vector<int>& own = SizesOf(f, sizes);
    log << "family " << f.name << ": " << own.size() << " statements checked, "
        << f.text[own.back()].size() << " bytes at n = " << own.back() << "\n";
  }
  return true;
}

}  // namespace dravel_bench
