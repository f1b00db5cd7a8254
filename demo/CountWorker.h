// Counts of rows for the diagram, taken on a thread of their own on a connection of their own,
// each within a time budget, so that the window never waits for them. A count that runs out of
// time says how many rows it got to ("> N"); one that fails says why. Only statements that read
// are run: the designer's own statements around count(*), and the engine's catalog of estimates
// with the table's names bound as values.
#pragma once

#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "QueryWorker.h"

namespace dravel::demo {

struct TCountRequest {
  // The rows to count: a SELECT the designer wrote.
  QString Rows;
  // For a table alone: its schema and name, for the engine's own estimate of its rows.
  bool Table = false;
  QString Schema;
  QString Name;
};

struct TRowCount {
  qint64 Rows = 0;
  // The budget ran out: there are more than Rows.
  bool AtLeast = false;
  // The engine's estimate rather than a count.
  bool Estimate = false;
  // Why no number came: the engine's message.
  QString Error;
};

// The settings of the engine's connection, read on the window's thread, from which the worker
// opens a connection of its own: the engine's connection itself belongs to the window's thread
// and may be opened anew there at any moment.
struct TConnectionSettings {
  QString Driver;
  QString Database;
  QString Host;
  int Port = -1;
  QString User;
  QString Password;
  QString Options;
  // Those of the engine's open connection `name`.
  static TConnectionSettings Of(const QString& name);
  bool operator==(const TConnectionSettings& other) const;
};

class TCountWorker : public QObject {
  Q_OBJECT
 public:
  explicit TCountWorker(std::shared_ptr<TRunControl> control);
  ~TCountWorker() override;

  // Counts each request in turn on a connection of the worker's own with the settings of the
  // engine's, each within `budgetMs`; a job that a newer one cancelled stops at once.
  void Count(int job, const TConnectionSettings& source, const std::vector<TCountRequest>& requests,
             int budgetMs);
  void Shutdown();

 signals:
  void Counted(int job, int index, const dravel::demo::TRowCount& count);
  void Done(int job);

 private:
  bool Connect(const TConnectionSettings& source, QString& error);
  void Disconnect();
  // The engine's estimate of a table's rows; false when it keeps none.
  bool Estimate(const TCountRequest& request, TRowCount& count);
  // count(*) of the rows, first of a few of them, then of ten times as many, until the count
  // comes out below the limit or the time runs out.
  TRowCount CountRows(int job, const QString& rows, int budgetMs);
  // One count(*) of at most `limit` rows; false when it failed or ran out of time.
  bool CountUpTo(const QString& rows, qint64 limit, qint64& counted, QString& error);

  std::shared_ptr<TRunControl> control_;
  TConnectionSettings source_;
  QString connection_;
  bool server_ = false;
  struct sqlite3* sqlite_ = nullptr;
  // While a count runs on SQLite: when it has to stop, checked by the engine as it works.
  struct TDeadline {
    QElapsedTimer clock;
    qint64 budgetMs = 0;
    int job = 0;
    const TRunControl* control = nullptr;
  };
  TDeadline deadline_;
};

}  // namespace dravel::demo

Q_DECLARE_METATYPE(dravel::demo::TRowCount)
