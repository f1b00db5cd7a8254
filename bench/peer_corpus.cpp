/*
 * Builds the corpus that the peer benchmarks time, then gives one pass per peer over it. Load
 * fills a PeerCorpus: an in-memory SQLite database built from the fixture, and the statements
 * converted to CR LF that our parser, SQLite and libpg_query all accept, with each exclusion
 * logged. PeerPasses keeps only a reference to that corpus, so Load must have returned true and
 * the corpus must outlive the passes. The passes check no results, because each kept text already
 * passed the same calls during Load.
 */
#include "peer_corpus.h"

#include <benchmark/benchmark.h>
#include <pg_query.h>

#include "bench_support.h"

namespace dravel_bench {

namespace {

// The callback does nothing, so a refused statement shows up only through Success().
void IgnoreErrors(dravel::TDVSelectParser& parser) {
  parser.OnParserError = [](dravel::TDVSelectParser*, const std::string&, const std::string&, int,
                            int) {};
}

// A statement counts as accepted only when it parses and the regenerated text is not empty; the
// caller reuses one parser for every statement.
bool OursAccepts(dravel::TDVSelectParser& p, const std::string& sql) {
  p.SetSQL(sql);
  return p.Success() && !p.GetSQL().empty();
}

// SQLite leaves stmt null for text with no SQL in it, such as a comment alone, so that case counts
// as refused here too; finalizing runs on both paths and does nothing for a null statement.
bool SqliteAccepts(sqlite3* db, const std::string& sql, std::string* why) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
  const bool ok = rc == SQLITE_OK && stmt != nullptr;
  if (!ok) *why = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return ok;
}

// Accepts only when the text both parses and deparses back to text, and `why` names the stage that
// failed; the parse result is freed on every path, the deparse result whenever it was made.
bool PgAccepts(const std::string& sql, std::string* why) {
  PgQueryProtobufParseResult parsed = pg_query_parse_protobuf(sql.c_str());
  bool ok = parsed.error == nullptr;
  if (!ok) {
    *why = std::string("parse: ") + parsed.error->message;
  } else {
    PgQueryDeparseResult deparsed = pg_query_deparse_protobuf(parsed.parse_tree);
    ok = deparsed.error == nullptr && deparsed.query != nullptr;
    if (!ok)
      *why = std::string("deparse: ") + (deparsed.error ? deparsed.error->message : "no text");
    pg_query_free_deparse_result(deparsed);
  }
  pg_query_free_protobuf_parse_result(parsed);
  return ok;
}

}  // namespace

bool PeerCorpus::Load(const std::string& dataDir, std::ostream& log, std::ostream& errors) {
  bool ok = false;
  const std::string fixture = ReadFile(dataDir + "/fixture.sql", &ok);
  if (!ok) {
    errors << "FATAL: cannot read " << dataDir << "/fixture.sql\n";
    return false;
  }
  // The handle goes into the member db, so the destructor closes it after any of the early returns
  // below.
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    errors << "FATAL: cannot open an in-memory SQLite database\n";
    return false;
  }
  char* msg = nullptr;
  // SQLite allocates msg only on failure, and it must be released with sqlite3_free.
  if (sqlite3_exec(db, fixture.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    errors << "FATAL: fixture.sql: " << (msg ? msg : "unknown error") << "\n";
    sqlite3_free(msg);
    return false;
  }

  const std::vector<CorpusLine> lines = LoadCorpus(dataDir + "/statements.sql", &ok);
  if (!ok || lines.empty()) {
    errors << "FATAL: no statement in " << dataDir << "/statements.sql\n";
    return false;
  }
  // The checks run as ours, then SQLite, then libpg_query, and the first refusal skips the rest,
  // so each statement is counted once: the three refusal counts plus sql.size() equal total.
  dravel::TDVSelectParser probe;
  IgnoreErrors(probe);
  for (const auto& line : lines) {
    ++total;
    // The checks and the timed passes see the CR LF text, while the log prints the line as it was
    // read.
    const std::string text = ToCrLf(line.sql);
    std::string why;
    if (!OursAccepts(probe, text)) {
      ++refusedByOurs;
      log << "excluded (ours refuses), line " << line.line << ": " << line.sql << "\n";
      continue;
    }
    if (!SqliteAccepts(db, text, &why)) {
      ++refusedBySqlite;
      log << "excluded (SQLite cannot prepare: " << why << "), line " << line.line << ": "
          << line.sql << "\n";
      continue;
    }
    if (!PgAccepts(text, &why)) {
      ++refusedByPg;
      log << "excluded (libpg_query " << why << "), line " << line.line << ": " << line.sql << "\n";
      continue;
    }
    sql.push_back(text);
    // bytes counts the CR LF form, so each line break adds two bytes.
    bytes += text.size();
  }
  if (sql.empty()) {
    errors << "FATAL: no statement is accepted by all three\n";
    return false;
  }
  log << "corpus: " << total << " statements; excluded: " << refusedByOurs << " refused by ours, "
      << refusedBySqlite << " SQLite cannot prepare, " << refusedByPg
      << " refused by libpg_query; timed: " << sql.size() << " statements, " << bytes << " bytes\n";
  return true;
}

// The parser is a member, so Ours reuses one parser object on every iteration.
PeerPasses::PeerPasses(const PeerCorpus& corpus) : corpus_(corpus) {
  IgnoreErrors(parser_);
}

void PeerPasses::Ours() {
  for (const std::string& sql : corpus_.sql) {
    parser_.SetSQL(sql);
    std::string out = parser_.GetSQL();
    benchmark::DoNotOptimize(out.data());
  }
}

void PeerPasses::Sqlite() {
  for (const std::string& sql : corpus_.sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(corpus_.db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    benchmark::DoNotOptimize(stmt);
    sqlite3_finalize(stmt);
  }
}

void PeerPasses::PgQuery() {
  for (const std::string& sql : corpus_.sql) {
    PgQueryProtobufParseResult parsed = pg_query_parse_protobuf(sql.c_str());
    PgQueryDeparseResult deparsed = pg_query_deparse_protobuf(parsed.parse_tree);
    benchmark::DoNotOptimize(deparsed.query);
    pg_query_free_deparse_result(deparsed);
    pg_query_free_protobuf_parse_result(parsed);
  }
}

}  // namespace dravel_bench
