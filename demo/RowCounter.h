// The numbers on the diagram: after each change of the query, and a short pause, the rows of
// each table, what each join does to the rows of the query so far, and the warnings that need
// them (tables paired row by row for want of a link, totals over rows a join repeats). They are
// counted on a thread of their own (TCountWorker); a newer change stops counting for an older
// one, and nothing a count meets (a timeout, a refusal, a lost server) stops the user: it shows
// "?" with the reason as its hint.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "CountWorker.h"
#include "DVCountPlan.h"

class QThread;
class QTimer;

namespace dravel {
class TSQLDravel;
}

namespace dravel::demo {

class TDemoEngine;

class TRowCounter : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultBudgetMs = 1000;
  static constexpr int kPauseMs = 400;

  // `database` names the database in use when a count starts; an empty name counts nothing.
  // `busy` tells when the window waits for the engine (opening a connection, listing tables):
  // the engine is not to be entered again from inside that wait, so counting waits for the
  // next pause.
  TRowCounter(TDemoEngine& engine, TSQLDravel& designer, std::function<QString()> database,
              std::function<bool()> busy, QObject* parent = nullptr);
  ~TRowCounter() override;

  // How long one count may take before it shows what it got to.
  int BudgetMs() const { return budgetMs_; }
  void SetBudgetMs(int ms) { budgetMs_ = ms > 0 ? ms : kDefaultBudgetMs; }
  void SetPauseMs(int ms);

  // The query changed: the numbers go, and are counted anew after the pause; counting still
  // under way for the query before stops.
  void Schedule();
  // Starts counting the query as it is now.
  void CountNow();
  // Whether counts of the latest job are still to come.
  bool Counting() const { return counting_; }

 signals:
  // Every count of the latest query is on the diagram.
  void Finished();

 private:
  void EnsureWorker();
  void Cancel();
  void OnCounted(int job, int index, const TRowCount& count);
  void OnDone(int job);
  // The label of each join whose counts are in, and the warnings that the counts in allow.
  void ShowJoin(size_t join);
  void ShowWarnings();
  const TRowCount* Result(size_t index) const;
  const TRowCount* TableCount(const std::string& alias) const;

  TDemoEngine& engine_;
  TSQLDravel& designer_;
  std::function<QString()> database_;
  std::function<bool()> busy_;
  int budgetMs_ = kDefaultBudgetMs;
  QTimer* pause_ = nullptr;
  QThread* thread_ = nullptr;
  TCountWorker* worker_ = nullptr;
  std::shared_ptr<TRunControl> control_;
  int job_ = 0;
  bool counting_ = false;
  // What the latest job counts: the tables, then the rows after each join, then each FROM item
  // when there are several; the results as they come.
  TDVCountPlan plan_;
  std::vector<TRowCount> results_;
  std::vector<bool> have_;
  std::vector<double> factors_;  // per join; 0 while unknown
};

}  // namespace dravel::demo
