// Very deep and very long statements: each one must be read, or refused with a clear parse
// error, quickly and without a crash. When one is read, the SQL written from it must read back
// to the same bytes.
//
// Usage: deep_input_check [SECONDS_PER_CASE]   (default 20)
// The budget is the processor time of reading a case and writing its SQL; reading that SQL
// back (the "back" column) is timed apart and not held to it.
// Each case runs in its own child process: a crash, a case over its budget or one that gives
// no result within four budgets of elapsed time (then killed) is reported and fails the check.
// Exit code 0 when every case passes, 1 otherwise.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DVScanner.h"
#include "DVScriptFormat.h"
#include "DVSelectParser.h"

namespace {

constexpr size_t kDepth = 100000;
constexpr size_t kTenMB = 10u * 1024u * 1024u;

std::string Repeat(const std::string& s, size_t n) {
  std::string r;
  r.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) r += s;
  return r;
}

struct Result {
  bool ok = false;
  bool threw = false;  // EDVParserError escaped SetSQL
  std::string error;
  std::string sql;
};

Result Parse(const std::string& text) {
  dravel::TDVSelectParser p;
  p.Scanner()->QuoteIdentifiers = false;
  p.ScriptFormat()->KeywordsFormat = dravel::dvfmUpperCase;
  Result r;
  p.OnParserError = [&r](dravel::TDVSelectParser*, const std::string& msg, const std::string&, int,
                         int) {
    if (r.error.empty()) r.error = msg;
  };
  try {
    p.SetSQL(text);
  } catch (const dravel::EDVParserError& e) {
    r.threw = true;
    r.error = e.what();
    return r;
  }
  r.ok = p.Success();
  if (r.ok) r.sql = p.GetSQL();
  return r;
}

std::string Shorten(const std::string& s, size_t max = 80) {
  if (s.size() <= max) return s;
  return s.substr(0, max) + "... (" + std::to_string(s.size()) + " bytes)";
}

struct Case {
  const char* name;
  std::function<std::string()> make;
  // What the case must give: a parse error (invalid SQL), or either a result or a parse error.
  enum Expect { kEither, kError } expect;
};

struct Report {
  bool pass = true;
  double cpu = 0;      // processor time of reading the input and writing its SQL
  double wall = 0;     // the same in elapsed time
  double backCpu = 0;  // processor time of reading that SQL back and writing it again
  std::string verdict;
};

// Processor time of this process, in seconds: unlike elapsed time, it does not grow when
// other programs share the machine.
double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Reads the input of a case and checks the outcome. The times leave out building the input.
Report RunCase(const Case& c, const std::string& text) {
  Report rep;
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = CpuNow();
  bool timed = false;
  try {
    const Result r = Parse(text);
    rep.cpu = CpuNow() - c0;
    rep.wall = Since(t0);
    timed = true;
    if (r.ok) {
      // Written SQL must read back to the same bytes.
      const double c1 = CpuNow();
      const Result again = Parse(r.sql);
      rep.backCpu = CpuNow() - c1;
      if (!again.ok) {
        rep.pass = false;
        rep.verdict = "read, but its SQL is refused: " + again.error;
      } else if (again.sql != r.sql) {
        rep.pass = false;
        rep.verdict = "read, but its SQL changes when read again";
      } else {
        rep.verdict = "read, " + std::to_string(r.sql.size()) + " bytes written and read back";
      }
      if (c.expect == Case::kError) {
        rep.pass = false;
        rep.verdict += " (a parse error was expected)";
      }
    } else if (r.error.empty()) {
      rep.pass = false;
      rep.verdict = "refused without a message";
    } else {
      rep.verdict = std::string(r.threw ? "error (thrown): " : "error: ") + Shorten(r.error);
    }
  } catch (const std::exception& e) {
    rep.pass = false;
    rep.verdict = std::string("unexpected exception: ") + e.what();
  } catch (...) {
    rep.pass = false;
    rep.verdict = "unexpected exception of unknown type";
  }
  if (!timed) {
    rep.cpu = CpuNow() - c0;
    rep.wall = Since(t0);
  }
  for (char& ch : rep.verdict)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return rep;
}

}  // namespace

int main(int argc, char** argv) {
  double budget = 20.0;
  if (argc > 1) budget = std::atof(argv[1]);
  if (budget <= 0) budget = 20.0;

  const std::vector<Case> cases = {
      {"100000 parentheses in WHERE",
       [] {
         return "SELECT a FROM t WHERE " + Repeat("(", kDepth) + "a = 1" + Repeat(")", kDepth);
       },
       Case::kEither},
      {"100000 unclosed parentheses in WHERE",
       [] { return "SELECT a FROM t WHERE " + Repeat("(", kDepth) + "a = 1"; }, Case::kError},
      {"100000 parentheses in the select list",
       [] { return "SELECT " + Repeat("(", kDepth) + "a" + Repeat(")", kDepth) + " FROM t"; },
       Case::kEither},
      {"100000 nested function calls",
       [] { return "SELECT " + Repeat("f(", kDepth) + "a" + Repeat(")", kDepth) + " FROM t"; },
       Case::kEither},
      {"100000 nested aggregate calls in HAVING",
       [] {
         return "SELECT a FROM t GROUP BY a HAVING " + Repeat("MAX(", kDepth) + "a" +
                Repeat(")", kDepth) + " > 1";
       },
       Case::kEither},
      {"100000 NOTs", [] { return "SELECT a FROM t WHERE " + Repeat("NOT ", kDepth) + "a = 1"; },
       Case::kEither},
      {"100000 NOT (",
       [] {
         return "SELECT a FROM t WHERE " + Repeat("NOT (", kDepth) + "a = 1" + Repeat(")", kDepth);
       },
       Case::kEither},
      {"100000 unary minus signs",
       [] { return "SELECT a FROM t WHERE a = " + Repeat("- ", kDepth) + "1"; }, Case::kEither},
      {"10 MB of columns",
       [] {
         std::string s = "SELECT ";
         s.reserve(kTenMB + 64);
         for (size_t i = 0; s.size() < kTenMB; ++i) {
           if (i) s += ", ";
           s += "c" + std::to_string(i);
         }
         return s + " FROM t";
       },
       Case::kEither},
      {"10 MB of AND conditions",
       [] {
         std::string s = "SELECT a FROM t WHERE ";
         s.reserve(kTenMB + 64);
         for (size_t i = 0; s.size() < kTenMB; ++i) {
           if (i) s += " AND ";
           s += "c" + std::to_string(i) + " = " + std::to_string(i);
         }
         return s;
       },
       Case::kEither},
      {"10 MB of additions",
       [] {
         std::string s = "SELECT a";
         s.reserve(kTenMB + 64);
         while (s.size() < kTenMB) s += " + a";
         return s + " FROM t";
       },
       Case::kEither},
      {"10 MB string",
       [] { return "SELECT a FROM t WHERE a = '" + std::string(kTenMB, 'x') + "'"; },
       Case::kEither},
      {"10 MB string of doubled quotes",
       [] { return "SELECT a FROM t WHERE a = '" + std::string(kTenMB, '\'') + "'"; },
       Case::kEither},
      {"10 MB unterminated string",
       [] { return "SELECT a FROM t WHERE a = '" + std::string(kTenMB, 'x'); }, Case::kError},
      {"10 MB identifier", [] { return "SELECT " + std::string(kTenMB, 'a') + " FROM t"; },
       Case::kEither},
      {"10 MB quoted identifier",
       [] { return "SELECT \"" + std::string(kTenMB, 'a') + "\" FROM t"; }, Case::kEither},
      {"10 MB of spaces", [] { return "SELECT a" + std::string(kTenMB, ' ') + "FROM t"; },
       Case::kEither},
      {"10 MB of open parentheses",
       [] { return "SELECT a FROM t WHERE " + std::string(kTenMB, '('); }, Case::kError},
      {"100000 nested IN subqueries",
       [] {
         return Repeat("SELECT a FROM t WHERE a IN (", kDepth) + "SELECT 1" +
                std::string(kDepth, ')');
       },
       Case::kError},
      {"100000 nested derived tables",
       [] { return Repeat("SELECT * FROM (", kDepth) + "SELECT 1 AS a" + Repeat(") d", kDepth); },
       Case::kError},
      {"100000 unclosed subqueries", [] { return Repeat("SELECT a FROM t WHERE EXISTS (", kDepth); },
       Case::kError},
      {"100000 parentheses around a subquery",
       [] {
         return "SELECT a FROM t WHERE a = " + Repeat("(", kDepth) + "SELECT 1" +
                std::string(kDepth, ')');
       },
       Case::kError},
      {"100000 UNION parts",
       [] { return "SELECT a FROM t" + Repeat(" UNION SELECT a FROM t WHERE a > 1", kDepth); },
       Case::kEither},
      {"100000 scalar subqueries in the select list",
       [] { return "SELECT " + Repeat("(SELECT 1 AS x), ", kDepth) + "1 AS y"; }, Case::kEither},
      {"100000 WITH queries",
       [] {
         std::string s = "WITH ";
         for (size_t i = 0; i < kDepth; ++i) s += "w" + std::to_string(i) + " AS (SELECT 1 AS x), ";
         return s + "z AS (SELECT 1 AS x) SELECT x FROM z";
       },
       Case::kEither},
  };

  int failures = 0;
  double total = 0, totalWall = 0;
  std::printf("%-4s %-40s %9s %8s %8s %8s  %s\n", "", "case", "bytes", "cpu s", "wall s", "back s",
              "outcome");
  for (const Case& c : cases) {
    // Each case runs in a child process, so that a crash or a hang of one is reported as such
    // and the other cases still run.
    int fds[2];
    if (pipe(fds) != 0) {
      std::perror("pipe");
      return 2;
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("fork");
      return 2;
    }
    if (pid == 0) {
      close(fds[0]);
      const std::string text = c.make();
      const std::string head = std::to_string(text.size()) + "\n";
      ssize_t ignored = write(fds[1], head.data(), head.size());
      const Report rep = RunCase(c, text);
      const std::string line = std::string(rep.pass ? "1" : "0") + " " + std::to_string(rep.cpu) +
                               " " + std::to_string(rep.wall) + " " + std::to_string(rep.backCpu) +
                               " " + rep.verdict;
      ignored = write(fds[1], line.data(), line.size());
      (void)ignored;
      close(fds[1]);
      _exit(0);
    }
    close(fds[1]);

    // Watchdog on elapsed time, generous so that a loaded machine does not trip it; the budget
    // itself is checked on processor time below.
    const auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    bool timedOut = false;
    for (;;) {
      const pid_t w = waitpid(pid, &status, WNOHANG);
      if (w == pid) break;
      const double waited =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (waited > 4 * budget) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        timedOut = true;
        break;
      }
      usleep(2000);
    }
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<size_t>(n));
    close(fds[0]);

    bool pass = false;
    size_t bytes = 0;
    double cpu = 0, wall = Since(t0), backCpu = 0;
    std::string verdict;
    std::istringstream in(out);
    in >> bytes;
    if (timedOut) {
      verdict = "no result within " + std::to_string(static_cast<int>(4 * budget)) + " s (killed)";
    } else if (WIFSIGNALED(status)) {
      verdict = std::string("CRASHED: ") + strsignal(WTERMSIG(status));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      verdict = "CRASHED: exit status " + std::to_string(WEXITSTATUS(status));
    } else {
      std::string flag;
      in >> flag >> cpu >> wall >> backCpu;
      std::getline(in, verdict);
      if (!verdict.empty() && verdict[0] == ' ') verdict.erase(0, 1);
      pass = flag == "1";
      if (flag.empty()) verdict = "no report from the case";
      if (cpu > budget) {
        pass = false;
        verdict += " (over the time budget)";
      }
    }
    total += cpu;
    totalWall += wall;
    if (!pass) ++failures;
    char back[32] = "";
    if (backCpu > 0) std::snprintf(back, sizeof back, "%.3f", backCpu);
    std::printf("%-4s %-40s %9zu %8.3f %8.3f %8s  %s\n", pass ? "ok" : "FAIL", c.name, bytes, cpu,
                wall, back, verdict.c_str());
    std::fflush(stdout);
  }
  const int passed = static_cast<int>(cases.size()) - failures;
  std::printf("deep input check: %.3f s processor time, %.3f s elapsed, reading and writing\n",
              total, totalWall);
  std::printf("deep: %d passed, %d failed\n", passed, failures);
  return failures ? 1 : 0;
}
