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

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "DVSelectParser.h"
#include "bench_support.h"

#ifndef DRAVEL_ROUNDTRIP_DIR
#error "DRAVEL_ROUNDTRIP_DIR must name the folder of the round-trip data"
#endif

namespace {

using dravel_bench::Median;

const std::string kDataDir = DRAVEL_ROUNDTRIP_DIR;

// Ours must cost at most this share of the peer's time.
constexpr double kSqliteTarget = 1.0 / 3.0;
constexpr double kPgTarget = 1.0 / 10.0;

struct Corpus {
  std::vector<std::string> sql;  // accepted by all three, as ours reads it
  int total = 0;
  int refusedByOurs = 0;
  int refusedBySqlite = 0;
  int refusedByPg = 0;
  size_t bytes = 0;
};

bool OursAccepts(dravel::TDVSelectParser& p, const std::string& sql) {
  p.SetSQL(sql);
  return p.Success() && !p.GetSQL().empty();
}

bool SqliteAccepts(sqlite3* db, const std::string& sql, std::string* why) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
  const bool ok = rc == SQLITE_OK && stmt != nullptr;
  if (!ok) *why = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return ok;
}

bool PgAccepts(const std::string& sql, std::string* why) {
  PgQueryProtobufParseResult parsed = pg_query_parse_protobuf(sql.c_str());
  bool ok = parsed.error == nullptr;
  if (!ok) {
    *why = std::string("parse: ") + parsed.error->message;
  } else {
    PgQueryDeparseResult deparsed = pg_query_deparse_protobuf(parsed.parse_tree);
    ok = deparsed.error == nullptr && deparsed.query != nullptr;
    if (!ok) *why = std::string("deparse: ") + (deparsed.error ? deparsed.error->message : "no text");
    pg_query_free_deparse_result(deparsed);
  }
  pg_query_free_protobuf_parse_result(parsed);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  if (!dravel_bench::ParseCommandLine(argc, argv, &rounds)) return 2;

  // The fixture database.
  bool ok = false;
  const std::string fixture = dravel_bench::ReadFile(kDataDir + "/fixture.sql", &ok);
  if (!ok) {
    std::cerr << "FATAL: cannot read " << kDataDir << "/fixture.sql\n";
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    std::cerr << "FATAL: cannot open an in-memory SQLite database\n";
    return 2;
  }
  char* msg = nullptr;
  if (sqlite3_exec(db, fixture.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    std::cerr << "FATAL: fixture.sql: " << (msg ? msg : "unknown error") << "\n";
    sqlite3_free(msg);
    return 2;
  }

  // The corpus, narrowed to what all three accept.
  const std::vector<dravel_bench::CorpusLine> lines =
      dravel_bench::LoadCorpus(kDataDir + "/statements.sql", &ok);
  if (!ok || lines.empty()) {
    std::cerr << "FATAL: no statement in " << kDataDir << "/statements.sql\n";
    return 2;
  }
  Corpus corpus;
  {
    dravel::TDVSelectParser probe;
    probe.OnParserError = [](dravel::TDVSelectParser*, const std::string&, const std::string&, int, int) {};
    for (const auto& line : lines) {
      ++corpus.total;
      const std::string sql = dravel_bench::ToCrLf(line.sql);
      std::string why;
      if (!OursAccepts(probe, sql)) {
        ++corpus.refusedByOurs;
        std::cout << "excluded (ours refuses), line " << line.line << ": " << line.sql << "\n";
        continue;
      }
      if (!SqliteAccepts(db, sql, &why)) {
        ++corpus.refusedBySqlite;
        std::cout << "excluded (SQLite cannot prepare: " << why << "), line " << line.line << ": " << line.sql
                  << "\n";
        continue;
      }
      if (!PgAccepts(sql, &why)) {
        ++corpus.refusedByPg;
        std::cout << "excluded (libpg_query " << why << "), line " << line.line << ": " << line.sql << "\n";
        continue;
      }
      corpus.sql.push_back(sql);
      corpus.bytes += sql.size();
    }
  }
  std::cout << "corpus: " << corpus.total << " statements; excluded: " << corpus.refusedByOurs
            << " refused by ours, " << corpus.refusedBySqlite << " SQLite cannot prepare, " << corpus.refusedByPg
            << " refused by libpg_query; timed: " << corpus.sql.size() << " statements, " << corpus.bytes
            << " bytes\n";
  if (corpus.sql.empty()) {
    std::cerr << "FATAL: no statement is accepted by all three\n";
    return 2;
  }
  const auto count = static_cast<int64_t>(corpus.sql.size());

  // One iteration goes once over the whole timed corpus.
  dravel::TDVSelectParser parser;
  parser.OnParserError = [](dravel::TDVSelectParser*, const std::string&, const std::string&, int, int) {};
  std::vector<benchmark::internal::Benchmark*> registered;
  registered.push_back(benchmark::RegisterBenchmark("peers/ours_parse_generate", [&](benchmark::State& state) {
    for (auto _ : state) {
      for (const std::string& sql : corpus.sql) {
        parser.SetSQL(sql);
        std::string out = parser.GetSQL();
        benchmark::DoNotOptimize(out.data());
      }
    }
    state.SetItemsProcessed(state.iterations() * count);
  }));
  registered.push_back(benchmark::RegisterBenchmark("peers/sqlite_prepare", [&](benchmark::State& state) {
    for (auto _ : state) {
      for (const std::string& sql : corpus.sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        benchmark::DoNotOptimize(stmt);
        sqlite3_finalize(stmt);
      }
    }
    state.SetItemsProcessed(state.iterations() * count);
  }));
  registered.push_back(benchmark::RegisterBenchmark("peers/pg_query_parse_deparse", [&](benchmark::State& state) {
    for (auto _ : state) {
      for (const std::string& sql : corpus.sql) {
        PgQueryProtobufParseResult parsed = pg_query_parse_protobuf(sql.c_str());
        PgQueryDeparseResult deparsed = pg_query_deparse_protobuf(parsed.parse_tree);
        benchmark::DoNotOptimize(deparsed.query);
        pg_query_free_deparse_result(deparsed);
        pg_query_free_protobuf_parse_result(parsed);
      }
    }
    state.SetItemsProcessed(state.iterations() * count);
  }));

  for (auto* b : registered) dravel_bench::AddMinStatistic(b);

  dravel_bench::RecordingReporter reporter;
  dravel_bench::RunRounds(reporter, rounds);

  // The ratios, round by round, from CPU time.
  std::vector<double> vsSqlite, vsPg;
  std::cout << "\nSQL Dravel against its peers: CPU time per statement over " << count
            << " statements (ratios within each round; absolute times are only indicative)\n";
  std::cout << std::left << std::setw(7) << "round" << std::right << std::setw(12) << "ours ns" << std::setw(12)
            << "sqlite ns" << std::setw(12) << "pg ns" << std::setw(14) << "ours/sqlite" << std::setw(12)
            << "ours/pg" << "\n";
  for (int r = 0; r < rounds; ++r) {
    const double ours = reporter.CpuNs("peers/ours_parse_generate", r);
    const double lite = reporter.CpuNs("peers/sqlite_prepare", r);
    const double pg = reporter.CpuNs("peers/pg_query_parse_deparse", r);
    std::cout << std::left << std::setw(7) << (r + 1) << std::right << std::fixed << std::setprecision(0);
    std::cout << std::setw(12) << (ours >= 0 ? ours / count : -1) << std::setw(12) << (lite >= 0 ? lite / count : -1)
              << std::setw(12) << (pg >= 0 ? pg / count : -1) << std::setprecision(3);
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
  auto verdict = [&](const char* what, const std::vector<double>& ratios, double target, const char* targetText) {
    if (ratios.empty()) {
      std::cout << "NOT RUN " << what << ": not measured (filtered out?)\n";
      allPass = false;
      return;
    }
    const double m = Median(ratios);
    const bool pass = m <= target;
    allPass = allPass && pass;
    std::cout << (pass ? "PASS " : "FAIL ") << what << ": median ratio " << std::setprecision(3) << m
              << " (= 1/" << std::setprecision(2) << 1.0 / m << "), target <= " << targetText << "\n";
  };
  std::cout << "\n";
  verdict("ours/sqlite (parse+generate vs sqlite3_prepare_v2+finalize)", vsSqlite, kSqliteTarget, "1/3");
  verdict("ours/pg_query (parse+generate vs parse+deparse)", vsPg, kPgTarget, "1/10");

  sqlite3_close(db);
  pg_query_exit();
  benchmark::Shutdown();
  return allPass ? 0 : 1;
}
