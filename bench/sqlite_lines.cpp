// The peer of `dravel-sql format --lines` as a whole process: reads a file of statements, one
// a line, and compiles each with sqlite3_prepare_v2 on an in-memory database built from the
// round-trip fixture, as one process. scripts/cli-throughput.sh times both processes.
//
// Usage: dravel_sqlite_lines FIXTURE.sql STATEMENTS
// Prints the number of statements compiled and refused.

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FIXTURE.sql STATEMENTS\n", argv[0]);
    return 2;
  }
  auto read = [](const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || !text.empty();
  };
  std::string fixture;
  std::string statements;
  if (!read(argv[1], fixture) || !read(argv[2], statements)) {
    std::fprintf(stderr, "cannot read the input\n");
    return 2;
  }
  sqlite3* db = nullptr;
  char* error = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
      sqlite3_exec(db, fixture.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "fixture: %s\n", error ? error : sqlite3_errmsg(db));
    return 2;
  }
  long compiled = 0;
  long refused = 0;
  size_t start = 0;
  while (start < statements.size()) {
    size_t end = statements.find('\n', start);
    if (end == std::string::npos) end = statements.size();
    if (end > start) {
      sqlite3_stmt* stmt = nullptr;
      const int rc = sqlite3_prepare_v2(db, statements.data() + start,
                                        static_cast<int>(end - start), &stmt, nullptr);
      if (rc == SQLITE_OK)
        ++compiled;
      else
        ++refused;
      sqlite3_finalize(stmt);
    }
    start = end + 1;
  }
  sqlite3_close(db);
  std::printf("%ld compiled, %ld refused\n", compiled, refused);
  return 0;
}
