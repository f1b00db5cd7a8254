// A PostgreSQL database of several schemas on the test cluster (DRAVEL_PG_HOST,
// DRAVEL_PG_PORT): the sample's tables in the public schema, and tables and a view in other
// schemas, some of which its reader may not read.
#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTest>

namespace dravel::demo::testing {

// A PostgreSQL database of its own for the schema cases, so that the sample database every
// other test counts on keeps its one schema. The user of the test cluster owns everything; the
// list is read as a user who may read only some of it.
inline const char* const kSchemas = R"(
CREATE SCHEMA sales;
CREATE TABLE sales.orders (id INTEGER PRIMARY KEY, custno INTEGER REFERENCES public.customer (custno),
  total NUMERIC(10, 2));
INSERT INTO sales.orders VALUES (1, 1221, 10.50), (2, 1221, 99.00), (3, 1242, 5.25);
CREATE VIEW sales.big AS SELECT id, total FROM sales.orders WHERE total > 10;
CREATE SCHEMA "Odd Schema";
CREATE TABLE "Odd Schema"."a.b""c" (x INTEGER);
CREATE SCHEMA secret;
CREATE TABLE secret.hidden (x INTEGER);
CREATE TABLE public.unreadable (x INTEGER);
DO $$ BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'dravel_reader') THEN
    CREATE ROLE dravel_reader LOGIN;
  END IF;
END $$;
GRANT USAGE ON SCHEMA sales, "Odd Schema" TO dravel_reader;
GRANT SELECT ON ALL TABLES IN SCHEMA public, sales, "Odd Schema", secret TO dravel_reader;
REVOKE SELECT ON public.unreadable FROM dravel_reader;
)";

inline QString ReadFileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs `sql` (statements separated by ";") on a database of the test cluster; the error, or an
// empty text.
inline QString RunOnCluster(const QString& database, const QString& sql) {
  QString error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "table-list-setup");
    db.setHostName(qEnvironmentVariable("DRAVEL_PG_HOST"));
    db.setPort(qEnvironmentVariableIntValue("DRAVEL_PG_PORT"));
    db.setDatabaseName(database);
    db.setUserName("dravel");
    if (!db.open()) {
      error = db.lastError().text();
    } else {
      QSqlQuery query(db);
      if (!query.exec(sql)) error = query.lastError().text();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase("table-list-setup");
  return error;
}

inline const char* const kSchemasDatabase = "dravel_schemas";

// Makes the database anew; the error, or an empty text.
inline QString MakeSchemasDatabase() {
  QString error = RunOnCluster(
      "dravel", QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kSchemasDatabase));
  if (error.isEmpty())
    error = RunOnCluster("dravel", QString("CREATE DATABASE %1").arg(kSchemasDatabase));
  const QString sample = ReadFileText(":/demo/sample.sql");
  if (error.isEmpty() && sample.isEmpty()) error = "the sample script is missing";
  if (error.isEmpty()) error = RunOnCluster(kSchemasDatabase, sample + kSchemas);
  return error;
}

inline void DropSchemasDatabase() {
  if (!qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    RunOnCluster("dravel",
                 QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kSchemasDatabase));
}

// The connection "Schemas server" to it, as the reader, in the connections file of a Scene's
// folder.
inline void WriteSchemasConnection(const QString& folder) {
  QFile file(folder + "/connections.ini");
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("[Schemas server]\nhost=" + qgetenv("DRAVEL_PG_HOST") +
             "\nport=" + qgetenv("DRAVEL_PG_PORT") + "\ndatabase=" + kSchemasDatabase +
             "\nuser=dravel_reader\n\n");
}

}  // namespace dravel::demo::testing
