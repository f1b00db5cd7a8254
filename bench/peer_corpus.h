// The statements of tests/roundtrip/statements.sql that SQL Dravel, SQLite and libpg_query all
// accept, with the fixture database SQLite prepares them against. dravel_peers_bench times the
// three on them and dravel_core_instructions counts their instructions, on the very same text.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "DVSelectParser.h"

namespace dravel_bench {

class PeerCorpus {
 public:
  PeerCorpus() = default;
  PeerCorpus(const PeerCorpus&) = delete;
  PeerCorpus& operator=(const PeerCorpus&) = delete;
  ~PeerCorpus() { sqlite3_close(db); }

  // Opens an in-memory database built from `dataDir`/fixture.sql and reads the corpus of
  // `dataDir`/statements.sql, narrowed to what all three accept; every statement left out is
  // named on `log`, then one line counts what was read, left out and kept. Returns false after
  // saying why on `errors` when something cannot be read or nothing is left.
  bool Load(const std::string& dataDir, std::ostream& log, std::ostream& errors);

  std::vector<std::string> sql;  // accepted by all three, as ours reads it (CR LF line breaks)
  sqlite3* db = nullptr;         // the fixture database
  int total = 0;
  int refusedByOurs = 0;
  int refusedBySqlite = 0;
  int refusedByPg = 0;
  size_t bytes = 0;
};

// One pass of each peer over the corpus: ours is SetSQL + GetSQL on one parser that is kept,
// SQLite is sqlite3_prepare_v2 + sqlite3_finalize, libpg_query is parse + deparse (both freed).
class PeerPasses {
 public:
  explicit PeerPasses(const PeerCorpus& corpus);
  void Ours();
  void Sqlite();
  void PgQuery();

 private:
  const PeerCorpus& corpus_;
  dravel::TDVSelectParser parser_;
};

}  // namespace dravel_bench
