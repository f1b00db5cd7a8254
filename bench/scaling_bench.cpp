// How the cost of reading and writing one statement grows with its size.
//
// For each family of generated statements the number of items n doubles from
// 100 to 12800, and one iteration is TDVSelectParser::SetSQL + GetSQL of the
// statement of size n (its text is built once, before timing):
//   select      select list of n columns (qualified, aliased, bare)
//   join_chain  FROM t0 INNER JOIN t1 ON (t0.id = t1.pid) INNER JOIN t2 ... (n tables)
//   comma_from  FROM t0, t1, ..., tn-1 (n tables)
//   comma_alias FROM t0 a0, t1 a1, ..., tn-1 an-1 (n tables, each with an alias)
//   where       WHERE tree of n conditions: groups of 5 conditions joined by
//               AND, five groups joined by OR into a block, blocks joined by
//               AND (nesting depth bounded); the operators cycle through
//               =, <, LIKE, IN (...), BETWEEN, IS NULL, <>, IS NOT NULL.
// Every generated statement is parsed once before timing and the program
// stops with an error when one is refused or its model does not hold n items.
// Within each round the ratio time(2n)/time(n) of CPU time is taken at every
// step; the median over the rounds must stay below 2.3 at every step, i.e.
// the cost grows linearly.
//
// Usage: dravel_scaling_bench [--rounds=N] [--max-n=N] [Google Benchmark flags...]

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DVSelectParser.h"
#include "bench_support.h"
#include "scaling_families.h"

namespace {

using dravel_bench::Family;
using dravel_bench::Median;

constexpr double kMaxStepRatio = 2.3;
constexpr int kMinN = 100;
constexpr int kDefaultMaxN = 12800;

}  // namespace

int main(int argc, char** argv) {
  // --max-n=N is taken here; the rest goes through ParseCommandLine.
  int maxN = kDefaultMaxN;
  {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
      if (std::strncmp(argv[i], "--max-n=", 8) == 0) {
        maxN = std::atoi(argv[i] + 8);
        if (maxN < 2 * kMinN) {
          std::cerr << "--max-n must be at least " << 2 * kMinN << "\n";
          return 2;
        }
      } else {
        argv[kept++] = argv[i];
      }
    }
    argc = kept;
    argv[kept] = nullptr;
  }
  int rounds = 3;
  if (!dravel_bench::ParseCommandLine(argc, argv, &rounds)) return 2;

  const std::vector<int> sizes = dravel_bench::DoublingSizes(kMinN, maxN);
  std::vector<Family> families = dravel_bench::ScalingFamilies();
  if (!dravel_bench::GenerateAndCheck(families, sizes, std::cout, std::cerr)) return 2;

  for (Family& f : families) {
    const std::string name = std::string("scaling/") + f.name;
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [&f](benchmark::State& state) {
      const int n = static_cast<int>(state.range(0));
      const std::string& text = f.text.at(n);
      dravel::TDVSelectParser parser;
      parser.OnParserError = [](dravel::TDVSelectParser*, const std::string&, const std::string&,
                                int, int) {};
      for (auto _ : state) {
        parser.SetSQL(text);
        std::string out = parser.GetSQL();
        benchmark::DoNotOptimize(out.data());
      }
      state.SetItemsProcessed(state.iterations() * n);
      state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    });
    b->Unit(benchmark::kMicrosecond);
    dravel_bench::AddMinStatistic(b);
    for (int n : dravel_bench::SizesOf(f, sizes)) b->Arg(n);
  }

  dravel_bench::RecordingReporter reporter;
  dravel_bench::RunRounds(reporter, rounds);

  // Ratios time(2n)/time(n), round by round, from CPU time.
  std::cout
      << "\nScaling of parse + generate: CPU time(2n) / time(n) per step (linear ~ 2.0; limit < "
      << kMaxStepRatio << ")\n";
  std::cout << std::left << std::setw(12) << "family" << std::setw(13) << "step";
  for (int r = 0; r < rounds; ++r)
    std::cout << std::right << std::setw(9) << ("round " + std::to_string(r + 1));
  std::cout << std::setw(9) << "median"
            << "  verdict\n";

  bool allPass = true;
  std::vector<std::string> verdicts;
  for (const Family& f : families) {
    const std::string name = std::string("scaling/") + f.name;
    double worst = 0;
    int worstN = 0;
    bool measured = true;
    const std::vector<int>& own = dravel_bench::SizesOf(f, sizes);
    for (size_t k = 0; k + 1 < own.size(); ++k) {
      const int n = own[k], n2 = own[k + 1];
      std::vector<double> ratios;
      std::cout << std::left << std::setw(12) << f.name << std::setw(13)
                << (std::to_string(n) + "->" + std::to_string(n2)) << std::right << std::fixed
                << std::setprecision(3);
      for (int r = 0; r < rounds; ++r) {
        const double t1 = reporter.CpuNs(name + "/" + std::to_string(n), r);
        const double t2 = reporter.CpuNs(name + "/" + std::to_string(n2), r);
        if (t1 > 0 && t2 > 0) {
          ratios.push_back(t2 / t1);
          std::cout << std::setw(9) << t2 / t1;
        } else {
          std::cout << std::setw(9) << "-";
        }
      }
      if (ratios.empty()) {
        measured = false;
        std::cout << std::setw(9) << "-"
                  << "  not measured\n";
        continue;
      }
      const double m = Median(ratios);
      if (m > worst) worst = m, worstN = n;
      std::cout << std::setw(9) << m << "  " << (m < kMaxStepRatio ? "ok" : "TOO STEEP") << "\n";
    }
    std::ostringstream line;
    line << std::fixed << std::setprecision(3);
    if (!measured) {
      line << "NOT RUN scaling " << f.name << ": some steps were not measured (filtered out?)";
      allPass = false;
    } else {
      const bool pass = worst < kMaxStepRatio;
      allPass = allPass && pass;
      line << (pass ? "PASS" : "FAIL") << " scaling " << f.name << ": largest median step ratio "
           << worst << " (from " << worstN << "), limit < " << kMaxStepRatio;
    }
    verdicts.push_back(line.str());
  }
  std::cout << "\n";
  for (const std::string& v : verdicts) std::cout << v << "\n";

  benchmark::Shutdown();
  return allPass ? 0 : 1;
}
