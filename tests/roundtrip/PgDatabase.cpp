/*
 * Keeps a throwaway PostgreSQL database for one test through libpq. The constructor connects to
 * the database "dravel", drops and recreates the named database, then connects to it and runs the
 * setup script. The destructor drops the database again. Host and port come from the environment
 * and the user is always "dravel". Failures are kept as the server's message text in error_ rather
 * than thrown. Run renders every cell as text tagged with its kind, so results of different
 * statements can be compared as plain strings.
 */
#include "PgDatabase.h"

#include <cstdio>
#include <cstdlib>

namespace dravel::roundtrip {

namespace {

// Type oids of the values that are rounded before they are compared.
constexpr Oid kFloat4 = 700;
// Both float types share the "f:" tag below, so a float4 and a float8 holding the same rounded
// value render alike.
constexpr Oid kFloat8 = 701;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives the empty text, so ClusterGiven is false and the port falls back to
  // 5432.
  return value ? value : "";
}

// Runs a statement that returns no rows; the server's message, or an empty text.
std::string Command(PGconn* connection, const std::string& sql) {
  PGresult* result = PQexec(connection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  std::string error;
  // PGRES_TUPLES_OK also counts as success, so a script whose last statement is a SELECT is not
  // reported as failing.
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) error = PQresultErrorMessage(result);
  PQclear(result);
  return error;
}

std::string RenderValue(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return "NULL";
  // The length comes from PQgetlength, so the text does not depend on a terminating zero.
  const std::string text(PQgetvalue(result, row, column),
                         static_cast<size_t>(PQgetlength(result, row, column)));
  const Oid type = PQftype(result, column);
  // A non-float value is tagged with its type oid, so an integer 5 and a text '5' render
  // differently.
  if (type != kFloat4 && type != kFloat8) return "t" + std::to_string(type) + ":" + text;
  double d = std::strtod(text.c_str(), nullptr);
  // Negative zero compares equal to 0, so this assignment turns it into +0 and "%g" prints "0"
  // rather than "-0".
  if (d == 0) d = 0;  // no negative zero
  char buf[40];
  // Rounding to 9 significant digits hides float noise; for example 1.0000000001 becomes "f:1".
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return std::string("f:") + buf;
}

}  // namespace

bool PgDatabase::ClusterGiven() {
  return !Env("DRAVEL_PG_HOST").empty();
}

PGconn* PgDatabase::Connect(const std::string& database, std::string& error) {
  const std::string host = Env("DRAVEL_PG_HOST");
  const std::string port = Env("DRAVEL_PG_PORT");
  // The key and value arrays end with nullptr as libpq requires, and position by position they
  // pair host, port, dbname and user.
  const char* keys[] = {"host", "port", "dbname", "user", nullptr};
  const char* values[] = {host.c_str(), port.empty() ? "5432" : port.c_str(), database.c_str(),
                          "dravel", nullptr};
  PGconn* connection = PQconnectdbParams(keys, values, 0);
  if (PQstatus(connection) != CONNECTION_OK) {
    error = PQerrorMessage(connection);
    PQfinish(connection);
    return nullptr;
  }
  // This hides notices, such as the one from DROP DATABASE IF EXISTS.
  Command(connection, "SET client_min_messages = warning");
  return connection;
}

PgDatabase::PgDatabase(const std::string& name, const std::string& script) : name_(name) {
  PGconn* admin = Connect("dravel", error_);
  if (!admin) return;
  // WITH (FORCE) ends other sessions on the database so the drop can go ahead. The name is put
  // into the SQL unquoted.
  error_ = Command(admin, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  if (error_.empty()) error_ = Command(admin, "CREATE DATABASE " + name);
  PQfinish(admin);
  if (!error_.empty()) return;
  connection_ = Connect(name, error_);
  // PQexec runs several semicolon-separated statements in one call, so the whole script runs at
  // once and only the last status is checked.
  if (connection_) error_ = Command(connection_, script);
}

PgDatabase::~PgDatabase() {
  if (connection_) PQfinish(connection_);
  std::string error;
  // The admin connection is opened again here because the constructor closed its own. If the
  // connection fails, the database is simply left in place.
  if (PGconn* admin = Connect("dravel", error)) {
    Command(admin, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    PQfinish(admin);
  }
}

PgResult PgDatabase::Run(const std::string& sql) const {
  PgResult r;
  if (!connection_) {
    r.error = "no connection";
    return r;
  }
  PGresult* result = PQexec(connection_, sql.c_str());
  // Only PGRES_TUPLES_OK is accepted, so a statement that returns no rows comes back with ok
  // false.
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    r.error = PQresultErrorMessage(result);
    PQclear(result);
    return r;
  }
  r.ok = true;
  r.columns = PQnfields(result);
  const int rows = PQntuples(result);
  r.rows.reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    PgRow row;
    row.reserve(static_cast<size_t>(r.columns));
    for (int c = 0; c < r.columns; ++c) row.push_back(RenderValue(result, i, c));
    r.rows.push_back(std::move(row));
  }
  PQclear(result);
  return r;
}

}  // namespace dravel::roundtrip
