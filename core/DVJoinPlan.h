// The order in which the FROM clause brings in the tables of the model and where each join
// goes. Every FROM item starts at one table and brings in each table it reaches through joins
// once, by the first join that reaches it, whichever of its two tables holds it; a join between
// two tables already brought in (a second link between two tables, or links that close a
// circle) becomes a further condition of the join of the later of its two tables. A table is
// thus never joined twice, and every condition names only tables brought in before it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dravel {

class TDVJoinDef;
class TDVTableDef;
class TDVTableDefs;

// The comparison that says the same with its two sides swapped (a < b is b > a).
std::string MirroredOperator(const std::string& op);
// The join kind that keeps the same rows with its two tables swapped (LEFT is then RIGHT).
int TurnedRoundKind(int kind);

// One JOIN of a FROM item: `Table` is brought in, joined to `From`, which came earlier.
struct TDVJoinStep {
  const TDVTableDef* Table = nullptr;
  const TDVTableDef* From = nullptr;
  // Held by From and written as it stands, or held by Table and written turned round.
  const TDVJoinDef* Join = nullptr;
  bool TurnedRound = false;
  // The further conditions of the step: a range of TDVJoinPlan::Conditions.
  size_t FirstCondition = 0;
  size_t ConditionCount = 0;
};

struct TDVFromItemPlan {
  const TDVTableDef* First = nullptr;
  // A range of TDVJoinPlan::Steps, in the order they are written.
  size_t FirstStep = 0;
  size_t StepCount = 0;
};

class TDVJoinPlan {
 public:
  // Every FROM item: first those that start at a table no join of another table leads to, in
  // the order of the tables, then the tables only reached in a circle.
  void Make(const TDVTableDefs& tables);
  // The one FROM item that starts at `first`.
  void MakeItem(const TDVTableDefs& tables, const TDVTableDef* first);

  const std::vector<TDVFromItemPlan>& Items() const { return items_; }
  const std::vector<TDVJoinStep>& Steps() const { return steps_; }
  const std::vector<const TDVJoinDef*>& Conditions() const { return conditions_; }

 private:
  struct Edge {
    const TDVJoinDef* Join;
    int Owner;
    int Target;
    int Position;  // in the owner's joins
  };
  struct Further {
    int Step;
    int OtherIntroduced;
    bool HeldByOther;
    int Owner;
    int Position;
    const TDVJoinDef* Join;
  };
  void Index(const TDVTableDefs& tables);
  // The place of a table in tables_, -1 for none: an open hash of the tables, made again for
  // every plan in the room it kept (a plan is made for every statement written).
  void IndexTables();
  int IndexOf(const TDVTableDef* table) const;
  void Walk(int first);
  void Finish();

  std::vector<const TDVTableDef*> tables_;
  std::vector<int> slots_;  // places in tables_, -1 for a free slot
  std::vector<Edge> edges_;
  // Per table, its edges by the joins it holds, then by the joins that lead to it.
  std::vector<std::vector<int>> held_;
  std::vector<std::vector<int>> reaching_;
  std::vector<int> introduced_;  // order in which the table was brought in; -1 not yet
  std::vector<int> stepOf_;      // its step; -1 for the first table of an item
  std::vector<int> stepTable_;   // per step, the table it brings in
  std::vector<bool> edgeDone_;
  std::vector<Further> further_;
  struct Frame {
    size_t next;
    size_t end;
  };
  std::vector<Frame> stack_;    // Walk's, kept for its room
  std::vector<bool> reached_;   // Make's, the same
  int introductions_ = 0;
  std::vector<TDVFromItemPlan> items_;
  std::vector<TDVJoinStep> steps_;
  std::vector<const TDVJoinDef*> conditions_;
};

}  // namespace dravel
