// Round trip of the SQL text core against PostgreSQL: the corpus of the SQLite round trip, run
// on the same fixture loaded into a database of the test cluster (DRAVEL_PG_HOST,
// DRAVEL_PG_PORT). A statement PostgreSQL refuses as written (SQLite's own functions, a column
// beside an aggregate without GROUP BY) is skipped and counted; every other one must give the
// same rows as written and as the designer writes it back, with quoting on and off, and must
// not change by a byte when written back again.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PgDatabase.h"
#include "RoundTripCheck.h"

namespace {

using namespace dravel::roundtrip;

class PgEngine : public TEngine {
 public:
  explicit PgEngine(const PgDatabase& db) : db_(db) {}
  std::string Name() const override { return "PostgreSQL"; }
  QueryResult Run(const std::string& sql) override {
    PgResult r = db_.Run(sql);
    return QueryResult{r.ok, r.error, r.columns, std::move(r.rows)};
  }

 private:
  const PgDatabase& db_;
};

// The fixture, loaded once for the whole program.
PgDatabase& Fixture() {
  static const std::unique_ptr<PgDatabase> db = [] {
    bool ok = false;
    const std::string script = ReadFile(DataPath("fixture.sql"), &ok);
    return std::make_unique<PgDatabase>("dravel_roundtrip", ok ? script : std::string());
  }();
  return *db;
}

// The configurations of the SQLite round trip, each with the PostgreSQL dialect: names without
// quotes fold to lower case as PostgreSQL folds them.
const std::vector<ParserConfig>& PgConfigs() {
  static const std::vector<ParserConfig> configs =
      WithDialect(RoundTripConfigs(), dravel::dvdPostgreSQL);
  return configs;
}

int g_checked = 0;
int g_skipped = 0;
int g_failed = 0;

// Checks one statement on the cluster. One that PostgreSQL refuses as written is skipped and
// counted, unless it is written in PostgreSQL's own forms and so must run.
void CheckOnCluster(const Statement& st, bool mustRun) {
  if (!PgDatabase::ClusterGiven()) GTEST_SKIP() << "DRAVEL_PG_HOST is not set: no test cluster";
  ASSERT_TRUE(st.loadError.empty()) << st.loadError;
  PgDatabase& db = Fixture();
  ASSERT_TRUE(db.Error().empty()) << db.Error();
  PgEngine engine(db);
  Reference ref;
  const std::string refused = MakeReference(engine, st.sql, ref);
  if (!refused.empty()) {
    ASSERT_FALSE(mustRun) << st.file << ':' << st.line << ": " << refused;
    ++g_skipped;
    GTEST_SKIP() << refused;
  }
  ++g_checked;
  for (const std::string& failure : CheckRoundTrip(engine, st, ref, PgConfigs()))
    ADD_FAILURE() << failure;
  if (testing::Test::HasFailure()) ++g_failed;
}

class PgRoundTrip : public testing::TestWithParam<Statement> {};

TEST_P(PgRoundTrip, SameRowsAndStableText) {
  CheckOnCluster(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Statements, PgRoundTrip, testing::ValuesIn(LoadCorpus("statements.sql")),
                         CaseName);

// Statements in PostgreSQL's own forms, which SQLite does not take: each must run here.
class PgOwnForms : public testing::TestWithParam<Statement> {};

TEST_P(PgOwnForms, SameRowsAndStableText) {
  CheckOnCluster(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Statements, PgOwnForms,
                         testing::ValuesIn(LoadCorpus("pg_statements.sql")), CaseName);

class CountReport : public testing::Environment {
 public:
  void TearDown() override {
    if (g_checked + g_skipped > 0)
      std::printf(
          "PostgreSQL round trip: %d statements checked, %d failed; %d skipped, since "
          "PostgreSQL refuses them as written\n",
          g_checked, g_failed, g_skipped);
  }
};

const testing::Environment* const g_countReport =
    testing::AddGlobalTestEnvironment(new CountReport);

}  // namespace
