// The cost of one step of the designer's history and of one undo, on a small query and on a
// large one, in the same run: 10 tables of 100 fields (1,000 output columns) against 1,000
// tables of 100 fields (100,000 output columns), the tables joined in a chain and every field an
// output column. A step is a user's change as the component records it: a field's check mark,
// a table moved. The ratio large / small shows how much of a step grows with the whole query.
#include <QApplication>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "DVSQLDravel.h"
#include "bench_support.h"
#include "DVTable.h"
#include "DVWorkArea.h"

using namespace dravel;

namespace {

constexpr int kFields = 100;
constexpr int kSmall = 10;
constexpr int kLarge = 1000;

QString Statement(int tables) {
  QString sql = QStringLiteral("SELECT ");
  for (int t = 1; t <= tables; ++t)
    for (int f = 1; f <= kFields; ++f)
      sql += QStringLiteral("t%1.f%2%3").arg(t).arg(f).arg(t == tables && f == kFields ? "" : ", ");
  sql += QStringLiteral(" FROM t1");
  for (int t = 2; t <= tables; ++t)
    sql += QStringLiteral(" INNER JOIN t%1 ON t%1.f1 = t%2.f1").arg(t).arg(t - 1);
  return sql;
}

// A designer holding the query of `tables` tables, with a history of its own.
class TQuery {
 public:
  explicit TQuery(int tables) {
    for (int f = 1; f <= kFields; ++f) fields_.push_back({QStringLiteral("f%1").arg(f), ftInteger});
    designer_.resize(1000, 700);
    designer_.OnGetTableFields = [this](TCustomDravel*, const QString&, TDVFieldList& out) {
      out = fields_;
      return true;
    };
    designer_.SetSQL(Statement(tables));
    designer_.StartNewHistory();
    alias_ = QStringLiteral("t%1").arg(tables / 2);
  }
  bool Holds(int tables) const {
    return designer_.TableList()->Count() == tables &&
           designer_.Parser().TableDefs().FieldCount() >= tables * kFields - 1;
  }
  TSQLDravel& Designer() { return designer_; }
  // A table in the middle of the chain and one of its fields. Undo and redo make the diagram's
  // tables anew: the table is found again after them.
  TDVTable& Table() { return *designer_.TableList()->FindByAlias(alias_); }
  TDVListItem& Field() { return *Table().Item(kFields / 2); }

 private:
  TDVFieldList fields_;
  TSQLDravel designer_;
  QString alias_;
};

// The queries, made at their first use; they go before the application does.
std::map<int, std::unique_ptr<TQuery>>& Queries() {
  static std::map<int, std::unique_ptr<TQuery>> queries;
  return queries;
}

TQuery& Query(int tables) {
  auto& query = Queries()[tables];
  if (!query) query = std::make_unique<TQuery>(tables);
  return *query;
}

// One step: a field's check mark, taken off and put back in turn.
void BM_StepCheckField(benchmark::State& state) {
  TQuery& query = Query(int(state.range(0)));
  TDVListItem* field = &query.Field();
  for (auto _ : state) field->SetChecked(!field->Checked);
  if (!query.Field().Checked) query.Field().SetChecked(true);
  if (!query.Holds(int(state.range(0)))) state.SkipWithError("the query is not whole");
}

// A table moved by a user's drag, recorded as the work area records it when the button goes up.
void MoveTable(TQuery& query, int dx) {
  TDVTable& table = query.Table();
  table.MoveBy(dx, 0);
  query.Designer().ApplyLayoutChange(QStringLiteral("Move"), [] {});
}

// One step: a table moved to one side and back in turn.
void BM_StepMoveTable(benchmark::State& state) {
  TQuery& query = Query(int(state.range(0)));
  int dx = 10;
  for (auto _ : state) {
    MoveTable(query, dx);
    dx = -dx;
  }
  if (!query.Holds(int(state.range(0)))) state.SkipWithError("the query is not whole");
}

// One undo of the step `make` made; the redo that brings the step back is not counted.
void UndoOf(benchmark::State& state, const std::function<void(TQuery&)>& make) {
  TQuery& query = Query(int(state.range(0)));
  QUndoStack* stack = query.Designer().UndoStack();
  make(query);
  for (auto _ : state) {
    stack->undo();
    state.PauseTiming();
    stack->redo();
    state.ResumeTiming();
  }
  stack->undo();
  if (!query.Holds(int(state.range(0)))) state.SkipWithError("the query is not whole");
}

void BM_UndoCheckField(benchmark::State& state) {
  UndoOf(state, [](TQuery& query) { query.Field().SetChecked(!query.Field().Checked); });
}

void BM_UndoMoveTable(benchmark::State& state) {
  UndoOf(state, [](TQuery& query) { MoveTable(query, 10); });
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Repetitions(3);
}
BENCHMARK(BM_StepCheckField)->Apply(Sizes);
BENCHMARK(BM_StepMoveTable)->Apply(Sizes);
BENCHMARK(BM_UndoCheckField)->Apply(Sizes);
BENCHMARK(BM_UndoMoveTable)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  dravel_bench::RecordingReporter recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  Queries().clear();
  std::printf("\nOne step and one undo (fastest of 3, CPU ms): %d tables / %d columns against "
              "%d tables / %d columns\n",
              kLarge, kLarge * kFields, kSmall, kSmall * kFields);
  for (const char* name : {"BM_StepCheckField", "BM_StepMoveTable", "BM_UndoCheckField",
                           "BM_UndoMoveTable"}) {
    const double small = recorder.CpuNs(name + std::string("/") + std::to_string(kSmall), 0);
    const double large = recorder.CpuNs(name + std::string("/") + std::to_string(kLarge), 0);
    if (small <= 0 || large <= 0) continue;
    std::printf("  %-16s %9.3f ms  %9.3f ms   ratio %.1f\n", name + 3, small / 1e6, large / 1e6,
                large / small);
  }
  benchmark::Shutdown();
  return 0;
}
