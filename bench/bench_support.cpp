/*
 * Reads the statement corpus and runs Google Benchmark in rounds, keeping the CPU time of each
 * benchmark in each round. ParseCommandLine must come first, since it calls benchmark::Initialize.
 * RunRounds then sets the reporter's round before each RunSpecifiedBenchmarks call, so ReportRuns
 * files its results under that round. CpuNs reads them back by name and round.
 */
#include "bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace dravel_bench {

std::string ReadFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string ToCrLf(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    // An LF already after a CR is left alone, so "a\r\nb\n" becomes "a\r\nb\r\n".
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
    out += s[i];
  }
  return out;
}

std::vector<CorpusLine> LoadCorpus(const std::string& path, bool* ok) {
  const std::string text = ReadFile(path, ok);
  std::vector<CorpusLine> result;
  if (!*ok) return result;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Skipped lines are counted too, so each line number matches the file.
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line.compare(0, 2, "--") == 0) continue;
    result.push_back({lineNo, line});
  }
  return result;
}

namespace {

// Gives "function_name" or "function_name/args", for example "BM_X/10"; CpuNs callers must build
// names the same way.
std::string RunKey(const benchmark::BenchmarkReporter::Run& run) {
  std::string key = run.run_name.function_name;
  if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
  return key;
}

}  // namespace

// Colours only on a terminal, so that piped output stays plain text.
RecordingReporter::RecordingReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void RecordingReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    if (run.error_occurred) continue;
    // The adjusted time is in run.time_unit. For 2.5 in milliseconds, the multiplier 1e3 gives
    // 2.5e-3 s, which is 2.5e6 ns.
    const double ns = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    // Each repetition appends one value, while a "min" aggregate replaces the stored one.
    if (run.run_type == Run::RT_Iteration)
      times_[RunKey(run)][round_].push_back(ns);
    else if (run.aggregate_name == "min")
      mins_[RunKey(run)][round_] = ns;
  }
}

void AddMinStatistic(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

double RecordingReporter::CpuNs(const std::string& name, int round) const {
  auto byName = times_.find(name);
  if (byName != times_.end()) {
    auto byRound = byName->second.find(round);
    if (byRound != byName->second.end() && !byRound->second.empty())
      return *std::min_element(byRound->second.begin(), byRound->second.end());
  }
  // The "min" aggregate is used only when the round kept no repetition; -1 means neither was
  // recorded.
  auto minByName = mins_.find(name);
  if (minByName != mins_.end()) {
    auto byRound = minByName->second.find(round);
    if (byRound != minByName->second.end()) return byRound->second;
  }
  return -1;
}

bool ParseCommandLine(int argc, char** argv, int* rounds) {
  *rounds = 3;
  // Defaults first: a later flag of the same name wins.
  static char repetitions[] = "--benchmark_repetitions=15";
  static char minTime[] = "--benchmark_min_time=0.1";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  // These are static, so the array handed to Initialize outlives this call.
  static std::vector<char*> args;
  args.assign({argv[0], repetitions, minTime, interleaving});
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--rounds=", 9) == 0) {
      char* end = nullptr;
      const long n = std::strtol(a + 9, &end, 10);
      // Only a whole decimal number from 1 to 100 passes; "--rounds=", "--rounds=3x" and
      // "--rounds=0" fail.
      if (end == a + 9 || *end != '\0' || n < 1 || n > 100) {
        std::cerr << "bad value in " << a << " (want 1..100)\n";
        return false;
      }
      *rounds = static_cast<int>(n);
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  // A null end like argv's, which count leaves out.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  // Initialize takes out the flags it knows, so anything left beyond the program name fails.
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
  return true;
}

void RunRounds(RecordingReporter& r, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    std::cout << "\n=== round " << (round + 1) << " of " << rounds << " ===\n" << std::flush;
    r.BeginRound(round);
    benchmark::RunSpecifiedBenchmarks(&r);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  // For {1,3,5,7}, n=4 gives (3+5)/2=4; for {1,3,5}, it gives v[1]=3.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace dravel_bench
