#include "DVJoinPlan.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "DVModel.h"

namespace dravel {

std::string MirroredOperator(const std::string& op) {
  if (op == "<") return ">";
  if (op == ">") return "<";
  if (op == "<=") return ">=";
  if (op == ">=") return "<=";
  return op;
}

int TurnedRoundKind(int kind) {
  if (kind == dvjkLeftOuter) return dvjkRightOuter;
  if (kind == dvjkRightOuter) return dvjkLeftOuter;
  return kind;
}

void TDVJoinPlan::Index(const TDVTableDefs& tables) {
  const int n = tables.Count();
  tables_.clear();
  edges_.clear();
  held_.resize(n);
  reaching_.resize(n);
  for (int i = 0; i < n; ++i) {
    tables_.push_back(tables.Items(i));
    held_[i].clear();
    reaching_[i].clear();
  }
  introduced_.assign(n, -1);
  stepOf_.assign(n, -1);
  introductions_ = 0;
  items_.clear();
  steps_.clear();
  stepTable_.clear();
  conditions_.clear();
  bool indexed = false;
  for (int i = 0; i < n; ++i) {
    const TDVJoinDefs& joins = tables_[i]->Joins();
    // A table without a name starts no FROM item and is brought in by none.
    if (joins.Count() == 0 || tables_[i]->TableName().empty()) continue;
    if (!indexed) {
      IndexTables();
      indexed = true;
    }
    for (int j = 0; j < joins.Count(); ++j) {
      const TDVJoinDef* join = joins.Items(j);
      const TDVTableDef* right = nullptr;
      if (!join->Writable(right) || !right) continue;
      const int target = IndexOf(right);
      if (target < 0) continue;
      const int edge = static_cast<int>(edges_.size());
      edges_.push_back({join, i, target, j});
      held_[i].push_back(edge);
      if (target != i) reaching_[target].push_back(edge);
    }
  }
  edgeDone_.assign(edges_.size(), false);
}

namespace {

size_t SlotOf(const TDVTableDef* table, size_t mask) {
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(table));
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

void TDVJoinPlan::IndexTables() {
  size_t size = 8;
  while (size < 2 * tables_.size()) size *= 2;
  slots_.assign(size, -1);
  const size_t mask = size - 1;
  for (size_t i = 0; i < tables_.size(); ++i) {
    size_t slot = SlotOf(tables_[i], mask);
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<int>(i);
  }
}

int TDVJoinPlan::IndexOf(const TDVTableDef* table) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = SlotOf(table, mask); slots_[slot] >= 0; slot = (slot + 1) & mask)
    if (tables_[slots_[slot]] == table) return slots_[slot];
  return -1;
}

void TDVJoinPlan::Walk(int first) {
  TDVFromItemPlan item;
  item.First = tables_[first];
  item.FirstStep = steps_.size();
  introduced_[first] = introductions_++;
  further_.clear();
  // Brings in the tables the joins of `t` reach first; the joins between tables already in
  // become further conditions. The range of the new steps is returned.
  const auto bringIn = [this](int t) {
    const size_t begin = steps_.size();
    const auto consider = [&](int e, bool turnedRound) {
      if (edgeDone_[e]) return;
      edgeDone_[e] = true;
      const Edge& edge = edges_[e];
      const int other = turnedRound ? edge.Owner : edge.Target;
      if (other != t && introduced_[other] < 0) {
        introduced_[other] = introductions_++;
        stepOf_[other] = static_cast<int>(steps_.size());
        TDVJoinStep step;
        step.Table = tables_[other];
        step.From = tables_[t];
        step.Join = edge.Join;
        step.TurnedRound = turnedRound;
        steps_.push_back(step);
        stepTable_.push_back(other);
        return;
      }
      const int later =
          introduced_[edge.Owner] > introduced_[edge.Target] ? edge.Owner : edge.Target;
      // Only a join of the first table with itself has no JOIN to go to; it is left out.
      if (stepOf_[later] < 0) return;
      const int rest = later == edge.Owner ? edge.Target : edge.Owner;
      further_.push_back({stepOf_[later], introduced_[rest], edge.Owner == rest && rest != later,
                          edge.Owner, edge.Position, edge.Join});
    };
    for (int e : held_[t]) consider(e, false);
    for (int e : reaching_[t]) consider(e, true);
    return std::make_pair(begin, steps_.size());
  };
  std::vector<Frame>& stack = stack_;
  stack.clear();
  const auto [begin, end] = bringIn(first);
  stack.push_back({begin, end});
  // Depth first: the joins of a table, then the chains of the tables they brought in.
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.end) {
      stack.pop_back();
      continue;
    }
    const auto [childBegin, childEnd] = bringIn(stepTable_[frame.next++]);
    stack.push_back({childBegin, childEnd});
  }
  item.StepCount = steps_.size() - item.FirstStep;
  items_.push_back(item);
  Finish();
}

void TDVJoinPlan::Finish() {
  // The further conditions of a step: those with the earlier-brought table first, a table's
  // own joins before those of the table brought in, each table's in the order it holds them.
  // Written and read back, the conditions come back in this same order.
  std::sort(further_.begin(), further_.end(), [](const Further& a, const Further& b) {
    return std::make_tuple(a.Step, a.OtherIntroduced, !a.HeldByOther, a.Owner, a.Position) <
           std::make_tuple(b.Step, b.OtherIntroduced, !b.HeldByOther, b.Owner, b.Position);
  });
  for (const Further& f : further_) {
    TDVJoinStep& step = steps_[f.Step];
    if (step.ConditionCount == 0) step.FirstCondition = conditions_.size();
    conditions_.push_back(f.Join);
    ++step.ConditionCount;
  }
}

void TDVJoinPlan::Make(const TDVTableDefs& tables) {
  Index(tables);
  const int n = static_cast<int>(tables_.size());
  std::vector<bool>& reached = reached_;
  reached.assign(n, false);
  for (const Edge& edge : edges_)
    if (edge.Owner != edge.Target) reached[edge.Target] = true;
  for (int i = 0; i < n; ++i)
    if (!reached[i] && introduced_[i] < 0 && !tables_[i]->TableName().empty()) Walk(i);
  // Tables joined only in a circle have no start of their own; the first of them starts.
  for (int i = 0; i < n; ++i)
    if (introduced_[i] < 0 && !tables_[i]->TableName().empty()) Walk(i);
}

void TDVJoinPlan::MakeItem(const TDVTableDefs& tables, const TDVTableDef* first) {
  Index(tables);
  for (int i = 0; i < static_cast<int>(tables_.size()); ++i)
    if (tables_[i] == first && !first->TableName().empty()) Walk(i);
}

}  // namespace dravel
