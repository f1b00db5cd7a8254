// Growth of the demo's whole path with the size of the statement: the statement typed on the SQL
// page, read into the Builder, every tab of the designer shown, and written back to the SQL page.
// Two families: output columns (1,000 upwards over 10 tables of 100 fields) and tables (10
// upwards, joined in a chain, every field of every table an output column). Each doubling must
// cost at most 2.3 times as much; the ratios are printed after the runs, and with DRAVEL_BENCH_BIG
// set, the time of the 1.25-million-column statement beside one of a tenth of its size.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "DVSQLDravel.h"
#include "DemoDialogs.h"
#include "HeapRoom.h"
#include "MainForm.h"
#include "SqlEditor.h"

using namespace dravel;
using namespace dravel::demo;

namespace {

constexpr int kFields = 100;  // of each table of the columns family
constexpr int kChainFields = 5;
constexpr int kWideFields = 1000;  // of the table "wide" of the columns database

// A database of `tables` tables t1, t2, ... of `fields` integer fields f1, f2, ..., and, when
// `wideFields` is given, a table "wide" of that many fields c1, c2, ...
QString MakeDatabase(const QTemporaryDir& dir, const QString& name, int tables, int fields,
                     int wideFields = 0) {
  const QString path = dir.filePath(name);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-setup");
    db.setDatabaseName(path);
    db.open();
    QSqlQuery query(db);
    query.exec("BEGIN");
    for (int t = 1; t <= tables; ++t) {
      QStringList columns;
      for (int f = 1; f <= fields; ++f) columns << QString("f%1 INTEGER").arg(f);
      query.exec(QString("CREATE TABLE t%1 (%2)").arg(t).arg(columns.join(", ")));
    }
    if (wideFields > 0) {
      QStringList columns;
      for (int f = 1; f <= wideFields; ++f) columns << QString("c%1 INTEGER").arg(f);
      query.exec(QString("CREATE TABLE wide (%1)").arg(columns.join(", ")));
    }
    query.exec("COMMIT");
  }
  QSqlDatabase::removeDatabase("bench-setup");
  return path;
}

// `columns` output columns that go round the fields of ten tables, each under a name of its own.
QString ColumnsStatement(int columns) {
  QString sql = "SELECT\n";
  for (int i = 0; i < columns; ++i)
    sql += QString("  t%1.f%2 AS o%3%4\n")
               .arg(i % 10 + 1)
               .arg(i / 10 % kFields + 1)
               .arg(i)
               .arg(i + 1 < columns ? "," : "");
  sql += "FROM t1";
  for (int t = 2; t <= 10; ++t)
    sql += QString("\n  INNER JOIN t%1 ON t%1.f1 = t%2.f1").arg(t).arg(t - 1);
  return sql;
}

// `columns` output columns of one table by their bare names c1, c2, ...: `wide` names the fields
// of the table "wide" over and over, otherwise they name fields that "t1" lacks, or the table is
// one the database lacks.
enum class TPlain { Wide, Missing, NoTable };
QString PlainStatement(int columns, TPlain kind) {
  QString sql = "SELECT\n";
  for (int i = 0; i < columns; ++i)
    sql += QString("  c%1%2\n")
               .arg(kind == TPlain::Wide ? i % kWideFields + 1 : i + 1)
               .arg(i + 1 < columns ? "," : "");
  sql += kind == TPlain::Wide ? "FROM wide" : kind == TPlain::Missing ? "FROM t1" : "FROM nowhere";
  return sql;
}

// `tables` tables joined in a chain, every field of each an output column.
QString TablesStatement(int tables) {
  QString sql = "SELECT\n";
  for (int t = 1; t <= tables; ++t)
    for (int f = 1; f <= kChainFields; ++f)
      sql +=
          QString("  t%1.f%2%3\n").arg(t).arg(f).arg(t == tables && f == kChainFields ? "" : ",");
  sql += "FROM t1";
  for (int t = 2; t <= tables; ++t)
    sql += QString("\n  INNER JOIN t%1 ON t%1.f1 = t%2.f1").arg(t).arg(t - 1);
  return sql;
}

// Message boxes would wait for a person: the bench prints what they would say.
class TBenchDialogs : public TDemoDialogs {
 public:
  void ShowError(QWidget*, const QString&, const QString& text) override {
    std::fprintf(stderr, "error: %s\n", qPrintable(text.left(300)));
  }
  bool Ask(QWidget*, const QString&, const QString&) override { return true; }
};

// The demo's window on a data folder holding the bench's database.
class TPath {
 public:
  TPath(const QString& folder, const QString& database) {
    TDemoSetup setup;
    setup.DataFolder = folder;
    window_ = std::make_unique<TfmMain>(setup, std::make_unique<TBenchDialogs>());
    window_->resize(1000, 700);
    window_->show();
    window_->ChooseDatabase(database);
  }
  // SQL page → Builder → every tab → SQL page; false when the statement did not come back.
  bool Walk(const QString& sql) {
    TfmMain& w = *window_;
    w.Pages->setCurrentWidget(w.tsSQL);
    w.mmSQL->setPlainText(sql);
    w.mmSQL->setModified(true);
    w.Pages->setCurrentWidget(w.tsBuilder);
    if (w.Pages->currentWidget() != w.tsBuilder) return false;
    if (auto* tabs = w.Dravel->findChild<QTabWidget*>()) {
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
      }
    }
    w.Pages->setCurrentWidget(w.tsSQL);
    return !w.mmSQL->toPlainText().isEmpty();
  }

 private:
  std::unique_ptr<TfmMain> window_;
};

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec / 1e9;
}

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// The databases, made once, at their first use.
QString ColumnsDatabase() {
  static const QString name =
      (MakeDatabase(Folder(), "columns.db", 10, kFields, kWideFields), "columns.db");
  return name;
}
QString TablesDatabase() {
  static const QString name =
      (MakeDatabase(Folder(), "tables.db", 1280, kChainFields), "tables.db");
  return name;
}

void BM_Columns(benchmark::State& state) {
  TPath path(Folder().path(), ColumnsDatabase());
  const QString sql = ColumnsStatement(int(state.range(0)));
  for (auto _ : state)
    if (!path.Walk(sql)) state.SkipWithError("the statement did not come back");
}
// Sizes that double from `first` to `last`.
void Doubling(benchmark::internal::Benchmark* bench, long first, long last) {
  for (long n = first; n <= last; n *= 2) bench->Arg(n);
  bench->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}
BENCHMARK(BM_Columns)->Apply([](auto* b) { Doubling(b, 1000, 1024000); });

void Plain(benchmark::State& state, TPlain kind) {
  TPath path(Folder().path(), ColumnsDatabase());
  const QString sql = PlainStatement(int(state.range(0)), kind);
  for (auto _ : state)
    if (!path.Walk(sql)) state.SkipWithError("the statement did not come back");
}
void BM_PlainWide(benchmark::State& state) {
  Plain(state, TPlain::Wide);
}
void BM_PlainMissing(benchmark::State& state) {
  Plain(state, TPlain::Missing);
}
void BM_PlainNoTable(benchmark::State& state) {
  Plain(state, TPlain::NoTable);
}
BENCHMARK(BM_PlainWide)->Apply([](auto* b) { Doubling(b, 1000, 1024000); });
BENCHMARK(BM_PlainMissing)->Apply([](auto* b) { Doubling(b, 1000, 1024000); });
BENCHMARK(BM_PlainNoTable)->Apply([](auto* b) { Doubling(b, 1000, 1024000); });

void BM_Tables(benchmark::State& state) {
  TPath path(Folder().path(), TablesDatabase());
  const QString sql = TablesStatement(int(state.range(0)));
  for (auto _ : state)
    if (!path.Walk(sql)) state.SkipWithError("the statement did not come back");
}
BENCHMARK(BM_Tables)->Apply([](auto* b) { Doubling(b, 10, 1280); });

class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      double& best = best_[run.run_name.function_name][std::stol(run.run_name.args)];
      const double ms = run.GetAdjustedCPUTime();
      if (best == 0 || ms < best) best = ms;
    }
  }
  std::map<std::string, std::map<long, double>> best_;  // fastest repetition per argument
};

}  // namespace

int main(int argc, char** argv) {
  // As the demo starts.
  KeepFreedMemory();
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(demo);
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  bool ok = true;
  for (const auto& [family, times] : recorder.best_) {
    std::printf(
        "\n%s: SQL page -> Builder -> every tab -> SQL page (fastest of 3, CPU ms of the window's "
        "thread)\n",
        family.c_str());
    double before = 0;
    for (const auto& [size, ms] : times) {
      std::printf("  %8ld: %10.1f ms", size, ms);
      if (before > 0) {
        ok = ok && ms / before <= 2.3;
        std::printf("   ratio %.2f", ms / before);
      }
      std::printf("\n");
      before = ms;
    }
  }
  if (qEnvironmentVariableIsSet("DRAVEL_BENCH_BIG")) {
    // The 1.25-million-column statement beside one of a tenth of its size, in the same window:
    // the time on the clock and the window thread's CPU time.
    TPath path(Folder().path(), ColumnsDatabase());
    std::printf("\nThe whole path once, on the clock and in CPU time of the window's thread:\n");
    double before = 0;
    for (const int columns : {125000, 1250000}) {
      const QString sql = ColumnsStatement(columns);
      QElapsedTimer clock;
      clock.start();
      const double cpuStart = ThreadCpuSeconds();
      const bool back = path.Walk(sql);
      const double cpu = ThreadCpuSeconds() - cpuStart;
      std::printf("  %9d output columns (%5.1f MB): %6.1f s, CPU %6.1f s%s", columns,
                  sql.toUtf8().size() / 1e6, clock.elapsed() / 1000.0, cpu,
                  back ? "" : " (the statement did not come back)");
      if (before > 0) std::printf("   CPU ratio %.1f for 10 times the columns", cpu / before);
      std::printf("\n");
      before = cpu;
    }
  }
  std::printf("demo path growth: %s (every doubling at most 2.3 times)\n", ok ? "PASS" : "FAIL");
  benchmark::Shutdown();
  return ok ? 0 : 1;
}
