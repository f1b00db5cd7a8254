// The demo's query object: a database name, SQL text, open and close, and the result's field
// definitions and rows for the grid. A statement can be opened at once (the designer's field
// probe, which reads no rows) or started on a thread of its own, whose rows come into the
// model as they are read while the window goes on answering.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

#include "DVFieldList.h"

class QThread;
class QSqlRecord;

namespace dravel::demo {

class TDemoEngine;
class TQueryWorker;
class TResultModel;
class TRunControl;

class TDemoQuery : public QObject {
  Q_OBJECT
 public:
  TDemoQuery(TDemoEngine* engine, QObject* parent = nullptr);
  ~TDemoQuery() override;

  QString DatabaseName;
  QString SQL;

  // Runs SQL on the database and reads the whole result before it returns; meant for
  // statements of few rows. Throws TDemoEngineError, and then leaves the query as it was.
  void Open();
  // Starts SQL on the worker thread and returns at once. The old result goes at once; the new
  // one has its columns when the statement has begun to give rows (RunStarted); a statement
  // that fails before that leaves no result and reports RunFailed. Throws TDemoEngineError
  // when the database cannot be opened, and then leaves the old result.
  void Start();
  // Stops the running statement; RunChanged tells when it has stopped. Rows read stay.
  void Cancel();
  void Close();
  bool Active() const { return active_; }

  enum TRunState { rsIdle, rsRunning, rsMoreOnDemand, rsDone, rsCancelled, rsFailed };
  TRunState RunState() const { return state_; }
  // The statement is working: executing or reading rows.
  bool Running() const { return state_ == rsRunning; }
  // How long the last statement has worked, pauses for more rows not counted.
  qint64 ElapsedMs() const;

  // The result's fields, typed for the diagram.
  TDVFieldList FieldDefs() const;
  // The rows, for a grid; empty while the query is closed.
  TResultModel* Model() const { return model_; }

 signals:
  void ActiveChanged(bool active);
  // The started statement runs: the model holds its columns, and its rows follow.
  void RunStarted();
  void RunFailed(const QString& message);
  // The run state changed.
  void RunChanged();

 private:
  void EnsureWorker();
  // The run goes on no further; what it reports from now on is ignored.
  void DropRun();
  void Want(qint64 rows);
  void SetState(TRunState state);
  void TakeRows();
  void OnStarted(int run, const QSqlRecord& columns);
  void OnPaused(int run, qint64 delivered);
  void OnFinished(int run, bool cancelled);
  void OnFailed(int run, const QString& message);

  TDemoEngine* engine_;
  TResultModel* model_;
  bool active_ = false;

  std::shared_ptr<TRunControl> control_;
  QThread* thread_ = nullptr;
  TQueryWorker* worker_ = nullptr;
  int run_ = 0;
  bool runStarted_ = false;
  qint64 wanted_ = 0;
  TRunState state_ = rsIdle;
  QElapsedTimer clock_;
  qint64 elapsedBefore_ = 0;
};

}  // namespace dravel::demo
