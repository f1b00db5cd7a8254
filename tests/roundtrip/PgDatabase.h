// A database of the PostgreSQL test cluster (DRAVEL_PG_HOST, DRAVEL_PG_PORT) for the round-trip
// test: made anew from a script, queried with its rows as text.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace dravel::roundtrip {

using PgRow = std::vector<std::string>;

struct PgResult {
  bool ok = false;
  std::string error;
  int columns = 0;
  std::vector<PgRow> rows;
};

class PgDatabase {
 public:
  // Drops the database `name` when it is there, makes it anew and runs `script` in it; Error()
  // tells why when that failed.
  PgDatabase(const std::string& name, const std::string& script);
  ~PgDatabase();
  PgDatabase(const PgDatabase&) = delete;
  PgDatabase& operator=(const PgDatabase&) = delete;

  // Empty when the database is ready.
  const std::string& Error() const { return error_; }
  // Runs one statement. Values are text with a mark of their kind, so that 5, 5.0 and '5'
  // differ; floating values are rounded to 9 significant digits, NULL is NULL.
  PgResult Run(const std::string& sql) const;

  // Whether the test cluster is named by the environment.
  static bool ClusterGiven();

 private:
  static PGconn* Connect(const std::string& database, std::string& error);
  std::string name_;
  PGconn* connection_ = nullptr;
  std::string error_;
};

}  // namespace dravel::roundtrip
