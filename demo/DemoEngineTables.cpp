// The tables and views of a database, read from the engine's catalog: SQLite's own list, and
// on a PostgreSQL server those of every schema the user may read.
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <memory>

#include "DemoEngine.h"

namespace dravel::demo {

namespace {

// Tables, partitioned tables, views, materialized views and foreign tables that the user may
// read, in schemas the user may use. The server's own schemas only when asked for; temporary and
// TOAST schemas never, since no statement of the user names them.
const char* const kServerTables = R"(
SELECT n.nspname, c.relname
FROM pg_catalog.pg_class AS c
JOIN pg_catalog.pg_namespace AS n ON n.oid = c.relnamespace
WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f')
  AND n.nspname NOT LIKE 'pg\_toast%' AND n.nspname NOT LIKE 'pg\_temp\_%'
  AND (? OR n.nspname NOT IN ('pg_catalog', 'information_schema'))
  AND pg_catalog.has_schema_privilege(n.oid, 'USAGE')
  AND pg_catalog.has_table_privilege(c.oid, 'SELECT'))";

// The public schema's tables come first and without their schema, as a statement names them;
// the others follow, schema by schema.
bool ListOrder(const TDemoTable& a, const TDemoTable& b) {
  if (a.Schema.isEmpty() != b.Schema.isEmpty()) return a.Schema.isEmpty();
  if (a.Schema != b.Schema) return LessNoCase(a.Schema, b.Schema);
  return LessNoCase(a.Name, b.Name);
}

std::vector<TDemoTable> ServerTables(const QSqlDatabase& db, bool includeSystem) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.prepare(QString::fromUtf8(kServerTables)))
    throw TDemoEngineError(query.lastError().text());
  query.addBindValue(includeSystem);
  if (!query.exec()) throw TDemoEngineError(query.lastError().text());
  std::vector<TDemoTable> tables;
  while (query.next()) {
    const QString schema = query.value(0).toString();
    tables.push_back({schema == "public" ? QString() : schema, query.value(1).toString()});
  }
  return tables;
}

std::vector<TDemoTable> FileTables(const QSqlDatabase& db, bool includeSystem) {
  QStringList names = db.tables(QSql::Tables) + db.tables(QSql::Views);
  if (includeSystem) names += db.tables(QSql::SystemTables);
  names.removeDuplicates();
  std::vector<TDemoTable> tables;
  tables.reserve(names.size());
  for (const QString& name : names) tables.push_back({QString(), name});
  return tables;
}

}  // namespace

std::vector<TDemoTable> TDemoEngine::Tables(const QString& databaseName, bool includeSystem) {
  const bool server = IsServer(databaseName);
  // A listing that met a lost server is read once more on a connection opened anew.
  for (int attempt = 0;; ++attempt) {
    const QString connectionName = Database(databaseName).connectionName();
    // The connection goes to the listing's thread and comes back when it is done; given up, it
    // is closed there.
    struct TListing {
      QSqlDatabase Db;
      std::vector<TDemoTable> Tables;
      QString Error;
      bool Lost = false;
    };
    auto listing = std::make_shared<TListing>();
    listing->Db = QSqlDatabase::database(connectionName, false);
    listing->Db.driver()->moveToThread(nullptr);
    QThread* home = QThread::currentThread();
    TBackgroundJob::TWork work;
    work.Run = [listing, includeSystem, server] {
      listing->Db.driver()->moveToThread(QThread::currentThread());
      QSqlDatabase& db = listing->Db;
      try {
        listing->Tables = server ? ServerTables(db, includeSystem) : FileTables(db, includeSystem);
      } catch (const TDemoEngineError& error) {
        listing->Error = error.Message();
      }
      listing->Lost = ConnectionLost(db);
    };
    work.HandOver = [listing, home] {
      listing->Db.driver()->moveToThread(home);
      listing->Db = QSqlDatabase();
    };
    work.Discard = [listing] {
      const QString name = listing->Db.connectionName();
      listing->Db.close();
      listing->Db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
    };
    try {
      RunOffThread(QString("Reading the tables of %1...").arg(databaseName), std::move(work));
    } catch (const TDemoEngineError&) {
      // The connection is closed on the listing's thread; the next use opens one anew.
      connectionNames_.remove(databaseName);
      throw;
    }
    if (listing->Lost && attempt == 0) continue;
    if (listing->Lost)
      throw TDemoEngineError(
          QString("Cannot read the tables of \"%1\": the server was lost.").arg(databaseName));
    if (!listing->Error.isEmpty()) throw TDemoEngineError(listing->Error);
    std::vector<TDemoTable> tables = std::move(listing->Tables);
    std::sort(tables.begin(), tables.end(), ListOrder);
    return tables;
  }
}

QStringList TDemoEngine::TableNames(const QString& databaseName, bool includeSystem) {
  QStringList names;
  for (const TDemoTable& table : Tables(databaseName, includeSystem)) names << table.Text();
  return names;
}

}  // namespace dravel::demo
