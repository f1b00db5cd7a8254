// Shared helpers of the SQL Dravel benchmarks: reading the statement corpus,
// running the registered benchmarks in several rounds, and collecting the
// CPU time of every benchmark in every round so that ratios can be taken
// between benchmarks of the same round.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace dravel_bench {

// The whole content of a file; ok tells whether it could be read.
std::string ReadFile(const std::string& path, bool* ok);

// Surrounding white space removed.
std::string Trim(const std::string& s);

// The parser wants CR LF line breaks: every lone LF becomes CR LF.
std::string ToCrLf(const std::string& s);

struct CorpusLine {
  int line = 0;
  std::string sql;
};

// One statement per line; blank lines and lines starting with -- are skipped.
// ok is false when the file cannot be read.
std::vector<CorpusLine> LoadCorpus(const std::string& path, bool* ok);

// Console output of Google Benchmark, plus a record of the CPU time per
// iteration of every benchmark run (aggregates are left out).
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter();
  void BeginRound(int round) { round_ = round; }
  void ReportRuns(const std::vector<Run>& reports) override;

  // CPU time per iteration, in nanoseconds, of the named benchmark in a
  // round; when the round repeated it (--benchmark_repetitions), the fastest
  // repetition, the one least disturbed by other load. Negative when not run.
  double CpuNs(const std::string& name, int round) const;

 private:
  int round_ = 0;
  // name -> round -> CPU times (ns) of its repetitions
  std::map<std::string, std::map<int, std::vector<double>>> times_;
  // name -> round -> the "min" aggregate (ns), for when only aggregates are shown
  std::map<std::string, std::map<int, double>> mins_;
};

// Adds the "min" statistic over the repetitions of a benchmark, which the
// recording reporter falls back on when the repetitions themselves are not
// shown (--benchmark_display_aggregates_only).
void AddMinStatistic(benchmark::internal::Benchmark* b);

// Command line of a benchmark program: --rounds=N (default 3) is taken out,
// every other argument is passed to Google Benchmark, after defaults that the
// arguments may override: --benchmark_repetitions=15,
// --benchmark_min_time=0.1 and --benchmark_enable_random_interleaving=true.
// The many short repetitions of all benchmarks of a round are spread over
// the round in random order, so that a burst of load on the machine does not
// fall on one benchmark only, and the fastest of them counts.
// Returns false (after printing why) when an argument is not understood.
bool ParseCommandLine(int argc, char** argv, int* rounds);

// Runs every registered benchmark once per round, reporting to r.
void RunRounds(RecordingReporter& r, int rounds);

// Median of the values (which must not be empty).
double Median(std::vector<double> v);

}  // namespace dravel_bench
