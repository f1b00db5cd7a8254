/*
 * Counts the rows behind the diagram on a worker thread and shows them there. Schedule and
 * CountNow number each job. CountNow sends one request per table, per join and, when there are
 * several, per FROM item. The worker answers each index through Counted and ends with Done.
 * OnCounted keeps only the latest job's answers, sets badges and join labels, and rebuilds the
 * warnings.
 */
#include "RowCounter.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "DVQtText.h"
#include "DVSQLDravel.h"
#include "DemoEngine.h"

namespace dravel::demo {

namespace {

// A failed count shows "?", a count stopped at its budget shows "> " and the rows reached, and an
// estimate gets a mark in front of its number.
QString Number(const TRowCount& count) {
  if (!count.Error.isEmpty()) return QStringLiteral("?");
  const QString rows = QString::number(count.Rows);
  if (count.AtLeast) return QStringLiteral("> ") + rows;
  return count.Estimate ? QChar(0x2248) + rows : rows;
}

QString Hint(const QString& what, const TRowCount& count, int budgetMs) {
  if (!count.Error.isEmpty()) return QStringLiteral("%1: not counted: %2").arg(what, count.Error);
  if (count.AtLeast)
    return QStringLiteral("%1: more than %2 rows; counting stopped after %3 ms")
        .arg(what)
        .arg(count.Rows)
        .arg(budgetMs);
  if (count.Estimate)
    return QStringLiteral("%1: about %2 rows, as the database estimates").arg(what).arg(count.Rows);
  return QStringLiteral("%1: %2 rows").arg(what).arg(count.Rows);
}

// The factor with one decimal after a sign: 2.46 gives 2.5.
QString Factor(double factor) {
  return QChar(0x00D7) + QString::number(factor, 'f', 1);
}

}  // namespace

TRowCounter::TRowCounter(TDemoEngine& engine, TSQLDravel& designer,
                         std::function<QString()> database, std::function<bool()> busy,
                         QObject* parent)
    : QObject(parent),
      engine_(engine),
      designer_(designer),
      database_(std::move(database)),
      busy_(std::move(busy)),
      control_(std::make_shared<TRunControl>()) {
  // Registered so that TRowCount can travel in the worker's signals, which cross threads as queued
  // calls.
  qRegisterMetaType<TRowCount>();
  // Single-shot, and each start restarts it, so a burst of changes ends in one CountNow, kPauseMs
  // after the last.
  pause_ = new QTimer(this);
  pause_->setSingleShot(true);
  pause_->setInterval(kPauseMs);
  connect(pause_, &QTimer::timeout, this, &TRowCounter::CountNow);
}

TRowCounter::~TRowCounter() {
  if (!thread_) return;
  // The count running is interrupted first, so that the worker closes its connection on its
  // own thread at once.
  control_->Cancel(job_);
  // Blocking, so Shutdown has finished on the worker's thread before the thread is asked to quit;
  // the worker has no parent and is deleted only after wait.
  QMetaObject::invokeMethod(
      worker_, [worker = worker_] { worker->Shutdown(); }, Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
  delete worker_;
}

void TRowCounter::SetPauseMs(int ms) {
  pause_->setInterval(std::max(ms, 0));
}

// Made on the first count only; as the worker lives on thread_, its signals reach this object as
// queued calls.
void TRowCounter::EnsureWorker() {
  if (thread_) return;
  thread_ = new QThread(this);
  thread_->setObjectName("dravel-counts");
  worker_ = new TCountWorker(control_);
  worker_->moveToThread(thread_);
  connect(worker_, &TCountWorker::Counted, this, &TRowCounter::OnCounted);
  connect(worker_, &TCountWorker::Done, this, &TRowCounter::OnDone);
  thread_->start();
}

void TRowCounter::Cancel() {
  if (counting_) control_->Cancel(job_);
  counting_ = false;
}

void TRowCounter::Schedule() {
  Cancel();
  // Raising the job makes OnCounted and OnDone drop any answer still coming for the query before.
  ++job_;
  designer_.ClearHostNotes();
  pause_->start();
}

void TRowCounter::CountNow() {
  // While the window waits on the engine, counting is put off by another pause instead of entering
  // the engine.
  if (busy_ && busy_()) {
    pause_->start();
    return;
  }
  pause_->stop();
  Cancel();
  const int job = ++job_;
  designer_.ClearHostNotes();
  plan_.Make(designer_.Parser());
  const QString database = database_ ? database_() : QString();
  // With no tables or no database the numbers stay cleared and counting_ stays false.
  if (plan_.Tables().empty() || database.isEmpty()) return;
  // Only a connection the window has open: opening one, or one its server lost, is the
  // window's own step, with its questions and messages.
  const QString open = engine_.OpenConnectionName(database);
  if (open.isEmpty()) return;
  const TConnectionSettings source = TConnectionSettings::Of(open);
  std::vector<TCountRequest> requests;
  // Requests follow the order that results_ is indexed by: with 3 tables and 2 joins, 0 to 2 are
  // tables and 3 and 4 are joins; FROM items follow only when there is more than one.
  for (const TDVCountTable& table : plan_.Tables())
    requests.push_back({FromStd(table.Rows), true, FromStd(table.Schema), FromStd(table.OwnName)});
  for (const TDVCountJoin& join : plan_.Joins()) requests.push_back({FromStd(join.RowsAfter)});
  if (plan_.Items().size() > 1)
    for (const TDVCountItem& item : plan_.Items()) requests.push_back({FromStd(item.Rows)});
  results_.assign(requests.size(), TRowCount());
  have_.assign(requests.size(), false);
  factors_.assign(plan_.Joins().size(), 0);
  counting_ = true;
  EnsureWorker();
  // The job, settings, requests and budget are captured by value, so later changes here do not
  // reach a count already sent.
  QMetaObject::invokeMethod(worker_, [worker = worker_, job, source, requests,
                                      budget = budgetMs_] {
    worker->Count(job, source, requests, budget);
  });
}

const TRowCount* TRowCounter::Result(size_t index) const {
  return index < have_.size() && have_[index] ? &results_[index] : nullptr;
}

const TRowCount* TRowCounter::TableCount(const std::string& alias) const {
  for (size_t t = 0; t < plan_.Tables().size(); ++t)
    if (plan_.Tables()[t].Alias == alias) return Result(t);
  return nullptr;
}

void TRowCounter::OnCounted(int job, int index, const TRowCount& count) {
  // Answers of an older job, or with an index outside this job's requests, are dropped.
  if (job != job_ || index < 0 || static_cast<size_t>(index) >= results_.size()) return;
  results_[index] = count;
  have_[index] = true;
  const size_t tables = plan_.Tables().size();
  if (static_cast<size_t>(index) < tables) {
    const TDVCountTable& table = plan_.Tables()[index];
    designer_.SetTableBadge(FromStd(table.Alias), Number(count),
                            Hint(FromStd(table.Alias), count, budgetMs_));
  } else if (static_cast<size_t>(index) < tables + plan_.Joins().size()) {
    // Counts of FROM items put nothing on the diagram themselves; only the warnings use them.
    ShowJoin(index - tables);
  }
  ShowWarnings();
}

void TRowCounter::OnDone(int job) {
  if (job != job_) return;
  counting_ = false;
  emit Finished();
}

void TRowCounter::ShowJoin(size_t j) {
  const TDVCountJoin& join = plan_.Joins()[j];
  const TRowCount& after = results_[plan_.Tables().size() + j];
  const QString from = FromStd(join.FromAlias), table = FromStd(join.TableAlias);
  const QString what = QStringLiteral("Rows after joining %1 to %2").arg(table, from);
  if (!after.Error.isEmpty() || after.AtLeast) {
    designer_.SetLinkLabel(from, table, Number(after), Hint(what, after, budgetMs_));
    return;
  }
  // The rows of the query so far before this join: those after the join before it in the same
  // FROM item, or the first table's alone.
  const TRowCount* before = nullptr;
  if (j > 0 && plan_.Joins()[j - 1].Item == join.Item)
    before = Result(plan_.Tables().size() + j - 1);
  else
    before = TableCount(join.FromAlias);
  const TRowCount* joined = TableCount(join.TableAlias);
  QString text = Number(after);
  QString hint = Hint(what, after, budgetMs_);
  if (before && joined && before->Error.isEmpty() && joined->Error.isEmpty() &&
      !before->AtLeast && !joined->AtLeast) {
    // Before 1000 rows, joined 200 and after 3000 give a larger side of 1000 and a factor of 3.0:
    // the join repeats rows.
    const qint64 larger = std::max(before->Rows, joined->Rows);
    // With both sides empty no factor is set, and factors_ keeps 0.
    if (larger > 0) {
      factors_[j] = static_cast<double>(after.Rows) / static_cast<double>(larger);
      text += ' ' + Factor(factors_[j]);
      hint += QStringLiteral(" (%1 the larger side, %2 rows)").arg(Factor(factors_[j])).arg(larger);
    }
  }
  designer_.SetLinkLabel(from, table, text, hint);
}

void TRowCounter::ShowWarnings() {
  std::vector<TDVWarning> warnings;
  const size_t itemsAt = plan_.Tables().size() + plan_.Joins().size();
  if (plan_.Items().size() > 1) {
    QStringList parts;
    qint64 pairs = 1;
    bool known = true, atLeast = false;
    for (size_t i = 0; i < plan_.Items().size(); ++i) {
      parts << FromStd(plan_.Items()[i].Aliases.front());
      const TRowCount* count = Result(itemsAt + i);
      // A side not yet counted, or failed, makes the total "?", but its alias is still named.
      if (!count || !count->Error.isEmpty()) {
        known = false;
        continue;
      }
      atLeast = atLeast || count->AtLeast;
      // The product stops at the largest qint64 instead of overflowing, and a side with 0 rows
      // makes it 0; 1000 and 500 rows give 500000 pairs.
      pairs = count->Rows > 0 && pairs > std::numeric_limits<qint64>::max() / count->Rows
                  ? std::numeric_limits<qint64>::max()
                  : pairs * count->Rows;
    }
    const QString rows = !known ? QStringLiteral("?")
                                : (atLeast ? QStringLiteral("more than %1") : QStringLiteral("%1"))
                                      .arg(pairs);
    warnings.push_back(
        {QStringLiteral("No link joins %1: every row of one is paired with every row of the "
                        "other, %2 rows.")
             .arg(parts.join(QStringLiteral(" and ")), rows)});
  }
  if (plan_.Sums()) {
    for (size_t j = 0; j < factors_.size(); ++j) {
      // A join that keeps each row once at most gives 1.0; rounding shows no repetition.
      if (factors_[j] <= 1.05) continue;
      warnings.push_back(
          {QStringLiteral("Joining %1 repeats rows (%2), so the totals count them more than once.")
               .arg(FromStd(plan_.Joins()[j].TableAlias), Factor(factors_[j]))});
      // Only the first join found to repeat rows is named.
      break;
    }
  }
  // The whole list is built afresh on each call, so the warnings follow the counts as they come
  // in.
  designer_.SetHostWarnings(std::move(warnings));
}

}  // namespace dravel::demo
