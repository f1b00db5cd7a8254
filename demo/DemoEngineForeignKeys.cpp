// The engine's foreign keys, read from the catalogs: SQLite's foreign_key_list pragma and
// PostgreSQL's pg_constraint.
#include <QSqlError>
#include <QSqlQuery>

#include "DemoEngine.h"

namespace dravel::demo {

namespace {

// Every key of the database that the table declares or that refers to it, one row per field
// pair. The pragma is used as a table-valued function so that the name can be bound.
const char* const kSqliteKeys = R"(
SELECT m.name, k.id, k."from", k."table", k."to"
FROM sqlite_master AS m, pragma_foreign_key_list(m.name) AS k
WHERE m.type = 'table' AND (m.name = ? COLLATE NOCASE OR k."table" = ? COLLATE NOCASE)
ORDER BY m.name, k.id, k.seq)";

// A key written without its referred fields refers to the primary key.
const char* const kSqlitePrimaryKey = R"(
SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk)";

// Names are written as the table list shows them: bare in the public schema. The table is
// found by its schema and its name, each bound as a value of its own.
const char* const kServerKeys = R"(
WITH keys AS (
  SELECT c.oid AS id, k.ord, sn.nspname AS source_schema, st.relname AS source_name,
    rn.nspname AS target_schema, rt.relname AS target_name,
    CASE WHEN sn.nspname = 'public' THEN st.relname ELSE sn.nspname || '.' || st.relname END
      AS source,
    sa.attname AS source_field,
    CASE WHEN rn.nspname = 'public' THEN rt.relname ELSE rn.nspname || '.' || rt.relname END
      AS target,
    ra.attname AS target_field
  FROM pg_catalog.pg_constraint AS c
  JOIN pg_catalog.pg_class AS st ON st.oid = c.conrelid
  JOIN pg_catalog.pg_namespace AS sn ON sn.oid = st.relnamespace
  JOIN pg_catalog.pg_class AS rt ON rt.oid = c.confrelid
  JOIN pg_catalog.pg_namespace AS rn ON rn.oid = rt.relnamespace
  CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(source_num, target_num, ord)
  JOIN pg_catalog.pg_attribute AS sa ON sa.attrelid = c.conrelid AND sa.attnum = k.source_num
  JOIN pg_catalog.pg_attribute AS ra ON ra.attrelid = c.confrelid AND ra.attnum = k.target_num
  WHERE c.contype = 'f')
SELECT source, id, source_field, target, target_field FROM keys
WHERE (source_schema = ? AND source_name = ?) OR (target_schema = ? AND target_name = ?)
ORDER BY source, id, ord)";

QSqlQuery Run(const QSqlDatabase& db, const char* sql, const QVariantList& values) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.prepare(QString::fromUtf8(sql))) throw TDemoEngineError(query.lastError().text());
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) throw TDemoEngineError(query.lastError().text());
  return query;
}

}  // namespace

std::vector<TDemoForeignKey> TDemoEngine::ForeignKeys(const QString& databaseName,
                                                      const TDemoTable& table) {
  const QSqlDatabase db = Database(databaseName);
  const bool server = IsServer(databaseName);
  const QString schema = table.Schema.isEmpty() ? QStringLiteral("public") : table.Schema;
  QSqlQuery query = server ? Run(db, kServerKeys, {schema, table.Name, schema, table.Name})
                           : Run(db, kSqliteKeys, {table.Name, table.Name});
  std::vector<TDemoForeignKey> keys;
  QString lastTable;
  qlonglong lastId = -1;
  // Rows of one key follow each other: the same declaring table and key id.
  while (query.next()) {
    const QString table = query.value(0).toString();
    const qlonglong id = query.value(1).toLongLong();
    if (keys.empty() || table != lastTable || id != lastId) {
      keys.push_back({table, {}, query.value(3).toString(), {}});
      lastTable = table;
      lastId = id;
    }
    keys.back().Fields << query.value(2).toString();
    keys.back().RefFields << query.value(4).toString();
  }
  query.finish();
  if (server) return keys;
  for (TDemoForeignKey& key : keys) {
    if (!key.RefFields.contains(QString())) continue;
    QSqlQuery primary = Run(db, kSqlitePrimaryKey, {key.RefTable});
    QStringList fields;
    while (primary.next()) fields << primary.value(0).toString();
    key.RefFields = fields;
  }
  return keys;
}

}  // namespace dravel::demo
