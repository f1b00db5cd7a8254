#include "CountWorker.h"
#include "OwnConnection.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace dravel::demo {

namespace {

std::atomic<int> countSerial{0};

// The first count takes this many rows; each next one ten times as many.
constexpr qint64 kFirstLimit = 1000;
constexpr qint64 kLastLimit = qint64(1) << 60;
// PostgreSQL's code for a statement cancelled, by a timeout or by the client.
const char* const kQueryCanceled = "57014";

}  // namespace

TCountWorker::TCountWorker(std::shared_ptr<TRunControl> control) : control_(std::move(control)) {}

TCountWorker::~TCountWorker() = default;

TConnectionSettings TConnectionSettings::Of(const QString& name) {
  const QSqlDatabase db = QSqlDatabase::database(name, false);
  return {db.driverName(), db.databaseName(), db.hostName(),      db.port(),
          db.userName(),   db.password(),     db.connectOptions()};
}

bool TConnectionSettings::operator==(const TConnectionSettings& other) const {
  return Driver == other.Driver && Database == other.Database && Host == other.Host &&
         Port == other.Port && User == other.User && Password == other.Password &&
         Options == other.Options;
}

bool TCountWorker::Connect(const TConnectionSettings& source, QString& error) {
  if (source == source_ && QSqlDatabase::database(connection_, false).isOpen()) return true;
  Disconnect();
  connection_ = QString("dravel-count-%1").arg(++countSerial);
  QSqlDatabase db = QSqlDatabase::addDatabase(source.Driver, connection_);
  db.setDatabaseName(source.Database);
  db.setHostName(source.Host);
  db.setPort(source.Port);
  db.setUserName(source.User);
  db.setPassword(source.Password);
  // The engine's options: SQLite files read-only, the server's timeouts and SSL mode.
  db.setConnectOptions(source.Options);
  if (!OpenOrForget(db, connection_, error)) return false;
  source_ = source;
  server_ = db.driverName() == QLatin1String("QPSQL");
  const QVariant handle = db.driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
    sqlite_ = *static_cast<sqlite3* const*>(handle.constData());
  control_->Attach(db);
  return true;
}

void TCountWorker::Disconnect() {
  if (connection_.isEmpty()) return;
  control_->Detach();
  sqlite_ = nullptr;
  { QSqlDatabase::database(connection_, false).close(); }
  QSqlDatabase::removeDatabase(connection_);
  connection_.clear();
  source_ = TConnectionSettings();
}

void TCountWorker::Shutdown() {
  Disconnect();
}

void TCountWorker::Count(int job, const TConnectionSettings& source,
                         const std::vector<TCountRequest>& requests, int budgetMs) {
  if (control_->Cancelled(job)) return;
  QString error;
  if (!Connect(source, error)) {
    for (int i = 0; i < static_cast<int>(requests.size()); ++i) {
      TRowCount failed;
      failed.Error = error;
      emit Counted(job, i, failed);
    }
    emit Done(job);
    return;
  }
  for (int i = 0; i < static_cast<int>(requests.size()); ++i) {
    if (control_->Cancelled(job)) return;
    TRowCount count;
    if (!(requests[i].Table && Estimate(requests[i], count)))
      count = CountRows(job, requests[i].Rows, budgetMs);
    if (control_->Cancelled(job)) return;
    emit Counted(job, i, count);
  }
  emit Done(job);
}

bool TCountWorker::Estimate(const TCountRequest& request, TRowCount& count) {
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.setForwardOnly(true);
  if (server_) {
    // Kept by ANALYZE and autovacuum; -1 for a table never analysed.
    query.prepare(
        "SELECT c.reltuples::bigint FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
        "ON n.oid = c.relnamespace WHERE c.relname = ? "
        "AND n.nspname = coalesce(nullif(?, ''), current_schema())");
    query.addBindValue(request.Name);
    query.addBindValue(request.Schema);
  } else {
    // Kept by ANALYZE: the first number of any of the table's rows is its number of rows.
    query.prepare("SELECT stat FROM sqlite_stat1 WHERE tbl = ? ORDER BY idx IS NOT NULL");
    query.addBindValue(request.Name);
  }
  // A database never analysed has no sqlite_stat1: no estimate, and no error either.
  if (!query.exec() || !query.next()) return false;
  bool number = false;
  const qint64 rows = server_ ? query.value(0).toLongLong(&number)
                              : query.value(0).toString().section(' ', 0, 0).toLongLong(&number);
  if (!number || rows < 0) return false;
  count.Rows = rows;
  count.Estimate = true;
  return true;
}

TRowCount TCountWorker::CountRows(int job, const QString& rows, int budgetMs) {
  TRowCount count;
  deadline_.clock.start();
  deadline_.budgetMs = budgetMs;
  deadline_.job = job;
  deadline_.control = control_.get();
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (sqlite_) {
    // The engine asks every thousand steps whether to go on: not past the budget, and not
    // for a job a newer change cancelled.
    sqlite3_progress_handler(
        sqlite_, 1000,
        [](void* data) -> int {
          const auto* deadline = static_cast<const TDeadline*>(data);
          return deadline->clock.elapsed() >= deadline->budgetMs ||
                 deadline->control->Cancelled(deadline->job);
        },
        &deadline_);
  }
  for (qint64 limit = kFirstLimit;; limit *= 10) {
    const qint64 left = budgetMs - deadline_.clock.elapsed();
    if (left <= 0) {
      count.AtLeast = true;
      break;
    }
    if (server_) QSqlQuery(db).exec(QString("SET statement_timeout = %1").arg(left));
    qint64 counted = 0;
    QString error;
    control_->Enter(job);
    const bool ok = CountUpTo(rows, limit, counted, error);
    control_->Leave();
    if (!ok) {
      const bool outOfTime =
          deadline_.clock.elapsed() >= budgetMs || error == QLatin1String(kQueryCanceled);
      if (outOfTime || control_->Cancelled(job))
        count.AtLeast = true;
      else
        count.Error = error;
      break;
    }
    count.Rows = counted;
    if (counted < limit || limit >= kLastLimit) break;
  }
  if (sqlite_) sqlite3_progress_handler(sqlite_, 0, nullptr, nullptr);
  if (server_) QSqlQuery(db).exec("SET statement_timeout = 0");
  return count;
}

bool TCountWorker::CountUpTo(const QString& rows, qint64 limit, qint64& counted, QString& error) {
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.setForwardOnly(true);
  // The designer's statement stands on lines of its own: a comment at the end of its last
  // line cannot take the limit with it.
  const QString sql =
      QStringLiteral("SELECT count(*) FROM (\n%1\nLIMIT %2\n) AS dravel_rows").arg(rows).arg(limit);
  if (!query.exec(sql) || !query.next()) {
    const QSqlError failure = query.lastError();
    error = failure.nativeErrorCode() == QLatin1String(kQueryCanceled) ? QString(kQueryCanceled)
                                                                       : failure.text();
    return false;
  }
  counted = query.value(0).toLongLong();
  return true;
}

}  // namespace dravel::demo
