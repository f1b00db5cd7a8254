// The instructions of one SetSQL + full repaint of a chain of n tables, for n = 50, 100, 200,
// 400, counted by callgrind: free of the noise of timings, so that a growth faster than n shows
// even where it costs little time yet. scripts/diagram-instructions.sh runs it and prints the
// counts and their ratios; under callgrind it writes one dump for each n.
#include <QApplication>
#include <cstdio>
#include <valgrind/callgrind.h>

#include "diagram_chain.h"

using namespace dravel;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!RUNNING_ON_VALGRIND) {
    std::fprintf(stderr, "run under valgrind --tool=callgrind --collect-atstart=no\n");
    return 2;
  }
  constexpr int kRounds = 3;
  for (int n : {50, 100, 200, 400}) {
    TChainDiagram diagram(n);
    // Fonts, glyph caches and the allocator settle in the first rounds.
    for (int round = 0; round < 2; ++round) diagram.SetSqlAndRepaint();
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int round = 0; round < kRounds; ++round) diagram.SetSqlAndRepaint();
    CALLGRIND_TOGGLE_COLLECT;
    if (!diagram.HoldsTheChain()) return 1;
    char name[32];
    std::snprintf(name, sizeof name, "n=%d/rounds=%d", n, kRounds);
    CALLGRIND_DUMP_STATS_AT(name);
  }
  return 0;
}
