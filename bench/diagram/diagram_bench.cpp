// Growth of the diagram with the size of the statement: SetSQL of a chain of n joined tables with
// 20 fields each, then a full repaint of the work area. Each doubling of n must cost at most
// 2.5 times as much; the ratios are printed after the runs.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

#include "diagram_chain.h"

using namespace dravel;

namespace {

void BM_SetSqlAndRepaint(benchmark::State& state) {
  TChainDiagram diagram(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    diagram.SetSqlAndRepaint();
    benchmark::DoNotOptimize(diagram.Surface().bits());
  }
  if (!diagram.HoldsTheChain()) state.SkipWithError("the diagram does not hold the whole chain");
}
BENCHMARK(BM_SetSqlAndRepaint)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(false);

class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const double ms = run.GetAdjustedRealTime();
      double& best = best_[run.run_name.args];
      if (best == 0 || ms < best) best = ms;
    }
  }
  std::map<std::string, double> best_;  // fastest repetition per argument
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  std::printf("\nSetSQL + repaint of a chain of n tables (fastest of 5, ms):\n");
  const int sizes[] = {50, 100, 200, 400};
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    const double ms = recorder.best_[std::to_string(sizes[i])];
    std::printf("  n = %3d: %8.2f ms", sizes[i], ms);
    if (i > 0) {
      const double ratio = ms / recorder.best_[std::to_string(sizes[i - 1])];
      ok = ok && ratio <= 2.5;
      std::printf("   ratio to n = %d: %.2f", sizes[i - 1], ratio);
    }
    std::printf("\n");
  }
  std::printf("diagram growth: %s (every doubling at most 2.5 times)\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
