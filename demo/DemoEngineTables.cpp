// The tables and views of a database, read from the engine's catalog: SQLite's own list, and
// on a PostgreSQL server those of every schema the user may read.
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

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
  const QSqlDatabase db = Database(databaseName);
  std::vector<TDemoTable> tables =
      IsServer(databaseName) ? ServerTables(db, includeSystem) : FileTables(db, includeSystem);
  std::sort(tables.begin(), tables.end(), ListOrder);
  return tables;
}

QStringList TDemoEngine::TableNames(const QString& databaseName, bool includeSystem) {
  QStringList names;
  for (const TDemoTable& table : Tables(databaseName, includeSystem)) names << table.Text();
  return names;
}

}  // namespace dravel::demo
