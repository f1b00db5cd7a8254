// The instructions of reading and writing statements, counted by callgrind: free of the noise
// of timings on a loaded machine. scripts/core-instructions.sh runs it and prints the counts,
// their ratios and a PASS/FAIL line per target.
//
// Under callgrind it writes one dump per measurement, named in its trigger:
//   peers/ours/rounds=R/statements=N      SetSQL + GetSQL over the peer corpus, R rounds
//   peers/sqlite/rounds=R/statements=N    sqlite3_prepare_v2 + sqlite3_finalize, the same
//   peers/pg_query/rounds=R/statements=N  pg_query parse + deparse, the same
//   scaling/FAMILY/n=N/rounds=R           SetSQL + GetSQL of the generated statement of size N
// The peer corpus and the generated statements are those of dravel_peers_bench and
// dravel_scaling_bench.
//
// Usage: valgrind --tool=callgrind --collect-atstart=no dravel_core_instructions [--max-n=N]
#include <benchmark/benchmark.h>
#include <pg_query.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "peer_corpus.h"
#include "scaling_families.h"

#ifndef DRAVEL_ROUNDTRIP_DIR
#error "DRAVEL_ROUNDTRIP_DIR must name the folder of the round-trip data"
#endif

namespace {

constexpr int kMinN = 100;
constexpr int kDefaultMaxN = 12800;

// Runs `work` twice unmeasured (allocator, caches and the parser's kept room settle), then
// `rounds` times measured, and dumps the counts under `name`.
template <typename Work>
void Measure(const std::string& name, int rounds, Work work) {
  for (int i = 0; i < 2; ++i) work();
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  for (int i = 0; i < rounds; ++i) work();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int maxN = kDefaultMaxN;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--max-n=", 8) == 0 && std::atoi(argv[i] + 8) >= 2 * kMinN) {
      maxN = std::atoi(argv[i] + 8);
    } else {
      std::cerr << "usage: dravel_core_instructions [--max-n=N]   (N at least " << 2 * kMinN
                << ")\n";
      return 2;
    }
  }
  if (!RUNNING_ON_VALGRIND) {
    std::cerr << "run under valgrind --tool=callgrind --collect-atstart=no\n";
    return 2;
  }

  dravel_bench::PeerCorpus corpus;
  if (!corpus.Load(DRAVEL_ROUNDTRIP_DIR, std::cout, std::cerr)) return 2;
  {
    constexpr int kRounds = 5;
    dravel_bench::PeerPasses passes(corpus);
    const std::string suffix =
        "/rounds=" + std::to_string(kRounds) + "/statements=" + std::to_string(corpus.sql.size());
    Measure("peers/ours" + suffix, kRounds, [&] { passes.Ours(); });
    Measure("peers/sqlite" + suffix, kRounds, [&] { passes.Sqlite(); });
    Measure("peers/pg_query" + suffix, kRounds, [&] { passes.PgQuery(); });
  }
  pg_query_exit();

  const std::vector<int> sizes = dravel_bench::DoublingSizes(kMinN, maxN);
  std::vector<dravel_bench::Family> families = dravel_bench::ScalingFamilies();
  if (!dravel_bench::GenerateAndCheck(families, sizes, std::cout, std::cerr)) return 2;
  for (const dravel_bench::Family& f : families) {
    for (int n : dravel_bench::SizesOf(f, sizes)) {
      // Fewer rounds for the large statements: their counts are large and steady already.
      const int rounds = n <= 800 ? 4 : 1;
      const std::string& text = f.text.at(n);
      dravel::TDVSelectParser parser;
      parser.OnParserError = [](dravel::TDVSelectParser*, const std::string&, const std::string&,
                                int, int) {};
      Measure(std::string("scaling/") + f.name + "/n=" + std::to_string(n) +
                  "/rounds=" + std::to_string(rounds),
              rounds, [&] {
                parser.SetSQL(text);
                std::string out = parser.GetSQL();
                benchmark::DoNotOptimize(out.data());
              });
    }
  }
  return 0;
}
