// SQL Dravel against its peers on the same corpus of ordinary statements.
//
// Over the statements of tests/roundtrip/statements.sql, per statement:
//   ours     TDVSelectParser::SetSQL + GetSQL (one parser object reused)
//   sqlite   sqlite3_prepare_v2 + sqlite3_finalize on an in-memory database
//            built from tests/roundtrip/fixture.sql
//   pg_query pg_query_parse_protobuf + pg_query_deparse_protobuf (both freed)
// Only statements that all three accept are timed, so that the three
// benchmarks see the very same text. The ratios ours/sqlite and ours/pg_query
// are taken within each round from CPU times, and their medians over the
// rounds are compared with the targets.
//
// Usage: dravel_peers_bench [--rounds=N] [Google Benchmark flags...]

#include <pg_query.h>
#include <sqlite3.h>

#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "peer_corpus.h"

#ifndef DRAVEL_ROUNDTRIP_DIR
#error "DRAVEL_ROUNDTRIP_DIR must name the folder of the round-trip data"
#endif

namespace {

using dravel_bench::Median;

// Ours must cost at most this share of the peer's time.
constexpr double kSqliteTarget = 1.0 / 3.0;
constexpr double kPgTarget = 1.0 / 10.0;

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  if (!dravel_bench::ParseCommandLine(argc, argv, &rounds)) return 2;

  dravel_bench::PeerCorpus corpus;
  if (!corpus.Load(DRAVEL_ROUNDTRIP_DIR, std::cout, std::cerr)) return 2;
  const auto count = static_cast<int64_t>(corpus.sql.size());

  // One iteration goes once over the whole timed corpus.
  dravel_bench::PeerPasses passes(corpus);
  auto perPass = [&](const char* name, void (dravel_bench::PeerPasses::*pass)()) {
    return benchmark::RegisterBenchmark(name, [&passes, pass, count](benchmark::State& state) {
      for (auto _ : state) (passes.*pass)();
      state.SetItemsProcessed(state.iterations() * count);
    });
  };
  std::vector<benchmark::internal::Benchmark*> registered;
  registered.push_back(perPass("peers/ours_parse_generate", &dravel_bench::PeerPasses::Ours));
  registered.push_back(perPass("peers/sqlite_prepare", &dravel_bench::PeerPasses::Sqlite));
  registered.push_back(perPass("peers/pg_query_parse_deparse", &dravel_bench::PeerPasses::PgQuery));

  for (auto* b : registered) dravel_bench::AddMinStatistic(b);

  dravel_bench::RecordingReporter reporter;
  dravel_bench::RunRounds(reporter, rounds);

  // The ratios, round by round, from CPU time.
  std::vector<double> vsSqlite, vsPg;
  std::cout << "\nSQL Dravel against its peers: CPU time per statement over " << count
            << " statements (ratios within each round; absolute times are only indicative)\n";
  std::cout << std::left << std::setw(7) << "round" << std::right << std::setw(12) << "ours ns"
            << std::setw(12) << "sqlite ns" << std::setw(12) << "pg ns" << std::setw(14)
            << "ours/sqlite" << std::setw(12) << "ours/pg"
            << "\n";
  for (int r = 0; r < rounds; ++r) {
    const double ours = reporter.CpuNs("peers/ours_parse_generate", r);
    const double lite = reporter.CpuNs("peers/sqlite_prepare", r);
    const double pg = reporter.CpuNs("peers/pg_query_parse_deparse", r);
    std::cout << std::left << std::setw(7) << (r + 1) << std::right << std::fixed
              << std::setprecision(0);
    std::cout << std::setw(12) << (ours >= 0 ? ours / count : -1) << std::setw(12)
              << (lite >= 0 ? lite / count : -1) << std::setw(12) << (pg >= 0 ? pg / count : -1)
              << std::setprecision(3);
    if (ours > 0 && lite > 0) {
      vsSqlite.push_back(ours / lite);
      std::cout << std::setw(14) << ours / lite;
    } else {
      std::cout << std::setw(14) << "-";
    }
    if (ours > 0 && pg > 0) {
      vsPg.push_back(ours / pg);
      std::cout << std::setw(12) << ours / pg;
    } else {
      std::cout << std::setw(12) << "-";
    }
    std::cout << "\n";
  }

  bool allPass = true;
  auto verdict = [&](const char* what, const std::vector<double>& ratios, double target,
                     const char* targetText) {
    if (ratios.empty()) {
      std::cout << "NOT RUN " << what << ": not measured (filtered out?)\n";
      allPass = false;
      return;
    }
    const double m = Median(ratios);
    const bool pass = m <= target;
    allPass = allPass && pass;
    std::cout << (pass ? "PASS " : "FAIL ") << what << ": median ratio " << std::setprecision(3)
              << m << " (= 1/" << std::setprecision(2) << 1.0 / m << "), target <= " << targetText
              << "\n";
  };
  std::cout << "\n";
  verdict("ours/sqlite (parse+generate vs sqlite3_prepare_v2+finalize)", vsSqlite, kSqliteTarget,
          "1/3");
  verdict("ours/pg_query (parse+generate vs parse+deparse)", vsPg, kPgTarget, "1/10");

  pg_query_exit();
  benchmark::Shutdown();
  return allPass ? 0 : 1;
}
