// Statements run on a thread of their own, on a connection of their own, so that the window
// keeps answering while a statement works. The worker reads the rows in batches and reads no
// further than the window wants; the window can interrupt the statement at any moment.
#pragma once

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>

#include "ResultModel.h"

class QSqlDatabase;
class QSqlQuery;
struct sqlite3;
struct pg_cancel;

namespace dravel::demo {

// What a run says of a statement that gives no rows, which would only show an empty grid.
inline constexpr const char* kNoRowsMessage = "The statement returns no rows.";

// What the window's thread and the worker share. Runs are numbered upwards; cancelling a run
// cancels every run before it too, so a run that the worker has not even begun is skipped.
// Rows go through a buffer that the window empties whenever it gets to it: a fast statement
// hands over many rows at a time, a slow one each row as soon as it is read.
class TRunControl {
 public:
  static constexpr qint64 kAllRows = std::numeric_limits<qint64>::max();

  // Any thread. Interrupts the statement only while that very run is on the connection, so a
  // late cancel never hits the next statement.
  void Cancel(int run);
  bool Cancelled(int run) const { return run <= cancelledUpTo_.load(); }
  // How many rows of the current run the window wants in all.
  void SetWanted(qint64 rows) { wanted_.store(rows); }
  qint64 Wanted() const { return wanted_.load(); }

  // The worker's thread: the connection that runs come onto, and the run on it now (0: none).
  void Attach(const QSqlDatabase& db);
  void Detach();
  void Enter(int run);
  void Leave() { Enter(0); }
  // Adds a row of the run; true when the buffer was empty, so the window is to be told.
  bool Push(int run, const QVariantList& row);
  // The rows of the run that have come since the last call; those of other runs are dropped.
  TResultRows Take(int run);

  // Stops what the server works on for this connection. A server statement closed before its
  // last row would otherwise be read to the end first.
  void CancelOnServer();

 private:
  std::atomic<int> cancelledUpTo_{0};
  std::atomic<qint64> wanted_{0};
  std::mutex mutex_;
  std::mutex rowsMutex_;
  TResultRows rows_;
  int rowsRun_ = 0;
  sqlite3* sqlite_ = nullptr;
  pg_cancel* server_ = nullptr;
  int onConnection_ = 0;
};

// Lives on the worker thread; its functions are called there through queued invocations.
class TQueryWorker : public QObject {
  Q_OBJECT
 public:
  explicit TQueryWorker(std::shared_ptr<TRunControl> control);
  ~TQueryWorker() override;

  // Runs the statement on a clone of the engine's connection `source`.
  void Run(int run, const QString& source, const QString& sql);
  // Reads on after a pause, when the window wants more rows.
  void Continue(int run);
  // Ends the run when it is still open (paused, or cancelled before it began).
  void Stop(int run);
  // Closes the connection; the last call before the thread ends.
  void Shutdown();

 signals:
  // The statement runs and has these columns; rows follow.
  void Started(int run, const QSqlRecord& columns);
  // Rows of the run wait in the control's buffer.
  void RowsReady(int run);
  // Everything wanted is delivered and the statement has more rows.
  void Paused(int run, qint64 delivered);
  // The statement has no more rows, or was cancelled: the run is over.
  void Finished(int run, bool cancelled);
  // The statement failed, before or after it began to give rows: the run is over.
  void Failed(int run, const QString& message);

 private:
  bool Connect(const QString& source, QString& error);
  void Disconnect();
  // Runs the statement on the run's connection as the new query_.
  bool Execute(const QString& sql);
  void Pump();
  void CloseRun();

  std::shared_ptr<TRunControl> control_;
  QString source_;
  QString connection_;
  std::unique_ptr<QSqlQuery> query_;
  int run_ = 0;
  qint64 delivered_ = 0;
};

}  // namespace dravel::demo
