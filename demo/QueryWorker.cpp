#include "QueryWorker.h"
#include "OwnConnection.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "DemoEngine.h"
#include "TableText.h"

namespace dravel::demo {

namespace {

std::atomic<int> cloneSerial{0};

void SendCancel(pg_cancel* server) {
  char message[256];
  PQcancel(server, message, sizeof message);
}

}  // namespace

void TRunControl::Cancel(int run) {
  int before = cancelledUpTo_.load();
  while (before < run && !cancelledUpTo_.compare_exchange_weak(before, run)) {
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (onConnection_ == 0 || onConnection_ > run) return;
  if (sqlite_) sqlite3_interrupt(sqlite_);
  if (server_) SendCancel(server_);
}

bool TRunControl::Push(int run, const QVariantList& row) {
  std::lock_guard<std::mutex> lock(rowsMutex_);
  if (rowsRun_ != run) {
    rows_.Clear();
    rowsRun_ = run;
  }
  rows_.Append(row);
  return rows_.RowCount() == 1;
}

TResultRows TRunControl::Take(int run) {
  std::lock_guard<std::mutex> lock(rowsMutex_);
  TResultRows rows = std::move(rows_);
  if (rowsRun_ != run) rows.Clear();
  return rows;
}

void TRunControl::CancelOnServer() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (server_) SendCancel(server_);
}

void TRunControl::Attach(const QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  std::lock_guard<std::mutex> lock(mutex_);
  if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
    sqlite_ = *static_cast<sqlite3* const*>(handle.constData());
  } else if (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
             qstrcmp(handle.typeName(), "pg_conn*") == 0) {
    // Taken once here, on the connection's own thread; PQcancel itself may then be called from
    // any thread.
    server_ = PQgetCancel(*static_cast<PGconn* const*>(handle.constData()));
  }
}

void TRunControl::Detach() {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite_ = nullptr;
  if (server_) PQfreeCancel(server_);
  server_ = nullptr;
  onConnection_ = 0;
}

void TRunControl::Enter(int run) {
  std::lock_guard<std::mutex> lock(mutex_);
  onConnection_ = run;
}

TQueryWorker::TQueryWorker(std::shared_ptr<TRunControl> control) : control_(std::move(control)) {}

TQueryWorker::~TQueryWorker() = default;

bool TQueryWorker::Connect(const QString& source, QString& error) {
  if (source == source_ && QSqlDatabase::database(connection_, false).isOpen()) return true;
  Disconnect();
  connection_ = QString("dravel-run-%1").arg(++cloneSerial);
  // Cloned here so that the connection belongs to this thread; it keeps the engine's settings:
  // read-only SQLite files, the server's parameters and a password given in this session.
  QSqlDatabase db = QSqlDatabase::cloneDatabase(source, connection_);
  if (!OpenOrForget(db, connection_, error)) return false;
  source_ = source;
  control_->Attach(db);
  return true;
}

void TQueryWorker::Disconnect() {
  CloseRun();
  if (connection_.isEmpty()) return;
  control_->Detach();
  { QSqlDatabase::database(connection_, false).close(); }
  QSqlDatabase::removeDatabase(connection_);
  connection_.clear();
  source_.clear();
}

void TQueryWorker::CloseRun() {
  // The statement is finished before the run leaves the connection: an interrupt that comes in
  // between finds nothing running.
  if (query_ && query_->isActive() && query_->at() != QSql::AfterLastRow)
    control_->CancelOnServer();
  query_.reset();
  control_->Leave();
  run_ = 0;
}

void TQueryWorker::Run(int run, const QString& source, const QString& sql) {
  CloseRun();
  if (control_->Cancelled(run)) {
    emit Finished(run, true);
    return;
  }
  QString error;
  if (!Connect(source, error)) {
    emit Failed(run, error);
    return;
  }
  run_ = run;
  delivered_ = 0;
  control_->Enter(run);
  if (control_->Cancelled(run)) {
    CloseRun();
    emit Finished(run, true);
    return;
  }
  bool ran = Execute(sql);
  if (!ran && !control_->Cancelled(run) &&
      ConnectionLost(QSqlDatabase::database(connection_, false))) {
    // The server restarted since the last statement, which never reached it: once more, on a
    // connection opened anew, before its message is shown.
    const QString lost = source_;
    Disconnect();
    if (!Connect(lost, error)) {
      emit Failed(run, error);
      return;
    }
    run_ = run;
    control_->Enter(run);
    ran = !control_->Cancelled(run) && Execute(sql);
  }
  if (!ran || !query_->isSelect()) {
    const QString message = ran ? QString(kNoRowsMessage) : query_->lastError().text();
    CloseRun();
    if (control_->Cancelled(run))
      emit Finished(run, true);
    else
      emit Failed(run, message);
    return;
  }
  emit Started(run, query_->record());
  Pump();
}

bool TQueryWorker::Execute(const QString& sql) {
  query_ = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection_, false));
  // Forward only: SQLite keeps no copy of the rows read, and PostgreSQL sends them one by one.
  query_->setForwardOnly(true);
  // Exact numerics (PostgreSQL's numeric) come as the server's text, not rounded to a double.
  query_->setNumericalPrecisionPolicy(QSql::HighPrecision);
  return query_->exec(sql);
}

void TQueryWorker::Continue(int run) {
  if (run == run_ && query_) Pump();
}

void TQueryWorker::Stop(int run) {
  if (run != run_ || !query_) return;
  CloseRun();
  emit Finished(run, true);
}

void TQueryWorker::Shutdown() {
  Disconnect();
}

void TQueryWorker::Pump() {
  const int run = run_;
  const int columns = query_->record().count();
  const bool sqliteReals = query_->driver()->dbmsType() == QSqlDriver::SQLite;
  // One list for every row: the store keeps the values, not the list.
  QVariantList row;
  row.reserve(columns);
  for (;;) {
    if (control_->Cancelled(run)) {
      CloseRun();
      emit Finished(run, true);
      return;
    }
    if (delivered_ >= control_->Wanted()) {
      emit Paused(run, delivered_);
      return;
    }
    if (!query_->next()) {
      const QSqlError error = query_->lastError();
      CloseRun();
      if (control_->Cancelled(run))
        emit Finished(run, true);
      else if (error.isValid())
        emit Failed(run, error.text());
      else
        emit Finished(run, false);
      return;
    }
    row.clear();
    for (int i = 0; i < columns; ++i) {
      QVariant value = query_->value(i);
      // A REAL is shown as SQLite itself writes it; the driver hands over the double only.
      if (sqliteReals && value.typeId() == QMetaType::Double)
        value = SqliteRealText(value.toDouble());
      row << std::move(value);
    }
    ++delivered_;
    if (control_->Push(run, row)) emit RowsReady(run);
  }
}

}  // namespace dravel::demo
