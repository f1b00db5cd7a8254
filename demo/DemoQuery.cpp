#include "DemoQuery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include "DVSqlFields.h"
#include "DemoEngine.h"
#include "QueryWorker.h"
#include "ResultModel.h"

namespace dravel::demo {

TDemoQuery::TDemoQuery(TDemoEngine* engine, QObject* parent)
    : QObject(parent),
      engine_(engine),
      model_(new TResultModel(this)),
      control_(std::make_shared<TRunControl>()) {
  model_->OnWant = [this](qint64 rows) { Want(rows); };
}

TDemoQuery::~TDemoQuery() {
  if (!thread_) return;
  // The statement is interrupted first, so that the worker is free to close its connection on
  // its own thread before the thread ends.
  control_->Cancel(run_);
  QMetaObject::invokeMethod(
      worker_, [worker = worker_] { worker->Shutdown(); }, Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
  delete worker_;
}

void TDemoQuery::Open() {
  QSqlQuery query(engine_->Database(DatabaseName));
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!query.exec(SQL)) {
    // A server that restarted since the last statement: once more, on a connection opened
    // anew, before its message is shown.
    if (!engine_->Lost(DatabaseName)) throw TDemoEngineError(query.lastError().text());
    query = QSqlQuery();
    query = QSqlQuery(engine_->Database(DatabaseName));
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.exec(SQL)) throw TDemoEngineError(query.lastError().text());
  }
  if (!query.isSelect()) {
    throw TDemoEngineError(kNoRowsMessage);
  }
  const QSqlRecord columns = query.record();
  TResultRows rows;
  while (query.next()) {
    QVariantList row;
    for (int i = 0; i < columns.count(); ++i) row << query.value(i);
    rows.Append(row);
  }
  if (query.lastError().isValid()) throw TDemoEngineError(query.lastError().text());
  DropRun();
  SetState(rsIdle);
  model_->Reset(columns);
  model_->Append(std::move(rows));
  model_->SetMore(false);
  active_ = true;
  emit ActiveChanged(true);
}

void TDemoQuery::EnsureWorker() {
  if (thread_) return;
  thread_ = new QThread(this);
  thread_->setObjectName("dravel-query");
  worker_ = new TQueryWorker(control_);
  worker_->moveToThread(thread_);
  connect(worker_, &TQueryWorker::Started, this, &TDemoQuery::OnStarted);
  connect(worker_, &TQueryWorker::RowsReady, this, [this](int run) {
    if (run == run_) TakeRows();
  });
  connect(worker_, &TQueryWorker::Paused, this, &TDemoQuery::OnPaused);
  connect(worker_, &TQueryWorker::Finished, this, &TDemoQuery::OnFinished);
  connect(worker_, &TQueryWorker::Failed, this, &TDemoQuery::OnFailed);
  thread_->start();
}

void TDemoQuery::Start() {
  // Opened here, on the window's thread, which asks for a password when the server wants one.
  const QString source = engine_->ConnectionName(DatabaseName);
  EnsureWorker();
  DropRun();
  // The grid, the status bar and an export speak of the new statement from now on: its rows
  // start from none, and the old result is no longer there to be exported.
  model_->Clear();
  if (active_) {
    active_ = false;
    emit ActiveChanged(false);
  }
  const int run = ++run_;
  runStarted_ = false;
  wanted_ = TResultModel::kBatch;
  control_->SetWanted(wanted_);
  elapsedBefore_ = 0;
  clock_.start();
  state_ = rsRunning;
  emit RunChanged();
  QMetaObject::invokeMethod(
      worker_, [worker = worker_, run, source, sql = SQL] { worker->Run(run, source, sql); });
}

void TDemoQuery::DropRun() {
  if (state_ != rsRunning && state_ != rsMoreOnDemand) return;
  control_->Cancel(run_);
  QMetaObject::invokeMethod(worker_, [worker = worker_, run = run_] { worker->Stop(run); });
  // The old result keeps the rows it has; its statement gives no more.
  model_->SetMore(false);
  ++run_;
}

void TDemoQuery::Cancel() {
  if (state_ != rsRunning && state_ != rsMoreOnDemand) return;
  // The run stays current: the worker reports when it has stopped, and the rows it read so far.
  control_->Cancel(run_);
  QMetaObject::invokeMethod(worker_, [worker = worker_, run = run_] { worker->Stop(run); });
}

void TDemoQuery::Close() {
  DropRun();
  SetState(rsIdle);
  if (!active_) return;
  model_->Clear();
  active_ = false;
  emit ActiveChanged(false);
}

void TDemoQuery::Want(qint64 rows) {
  if (state_ != rsRunning && state_ != rsMoreOnDemand) return;
  if (rows < 0) rows = TRunControl::kAllRows;
  if (rows <= wanted_) return;
  wanted_ = rows;
  control_->SetWanted(rows);
  SetState(rsRunning);
  QMetaObject::invokeMethod(worker_, [worker = worker_, run = run_] { worker->Continue(run); });
}

void TDemoQuery::SetState(TRunState state) {
  if (state == state_) return;
  if (state_ == rsRunning) elapsedBefore_ += clock_.elapsed();
  if (state == rsRunning) clock_.start();
  state_ = state;
  emit RunChanged();
}

qint64 TDemoQuery::ElapsedMs() const {
  return elapsedBefore_ + (state_ == rsRunning ? clock_.elapsed() : 0);
}

void TDemoQuery::OnStarted(int run, const QSqlRecord& columns) {
  if (run != run_) return;
  runStarted_ = true;
  model_->Reset(columns);
  const bool wasActive = active_;
  active_ = true;
  if (!wasActive) emit ActiveChanged(true);
  emit RunStarted();
}

void TDemoQuery::TakeRows() {
  model_->Append(control_->Take(run_));
}

void TDemoQuery::OnPaused(int run, qint64 delivered) {
  // A pause that crossed a request for more rows is no pause: the worker reads on.
  if (run != run_ || delivered < wanted_) return;
  TakeRows();
  SetState(rsMoreOnDemand);
}

void TDemoQuery::OnFinished(int run, bool cancelled) {
  if (run != run_) return;
  TakeRows();
  model_->SetMore(false);
  SetState(cancelled ? rsCancelled : rsDone);
}

void TDemoQuery::OnFailed(int run, const QString& message) {
  if (run != run_) return;
  TakeRows();
  model_->SetMore(false);
  SetState(rsFailed);
  emit RunFailed(message);
}

TDVFieldList TDemoQuery::FieldDefs() const {
  return FieldListFromRecord(model_->Record());
}

}  // namespace dravel::demo
