// The database engine as the demo sees it: the names of the databases it can open, the tables
// of one of them, and open connections to run statements on. SQLite files and PostgreSQL
// servers stand behind the same few operations.
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace dravel::demo {

// An error of the engine: a database that cannot be opened, a statement it refuses. The
// handler that meets one stops and shows the message.
class TDemoEngineError : public std::runtime_error {
 public:
  explicit TDemoEngineError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// A PostgreSQL server named in the connections file. There is no password here on purpose:
// libpq finds one through PGPASSWORD or ~/.pgpass, or the user is asked and the answer stays
// in memory.
struct TDemoConnection {
  QString Name;
  QString Host;
  int Port = 5432;
  QString Database;
  QString User;
  QString SslMode;
};

// The connections of an INI file: one group per connection, named by the group, with the keys
// host, port, database, user and sslmode. A "password" key is ignored. A missing file has no
// connections.
std::vector<TDemoConnection> ReadConnectionsFile(const QString& path);

// A foreign key: the fields of Table that refer to the fields of RefTable, pair by pair. Table
// names are written as the table list shows them.
struct TDemoForeignKey {
  QString Table;
  QStringList Fields;
  QString RefTable;
  QStringList RefFields;
};

// The order of names in the lists: without letter case mattering, then with it.
bool LessNoCase(const QString& a, const QString& b);

// A table or view as the table list shows it: the schema that holds it and its name, kept apart
// so that no point or quote in either can be taken for the other. The schema is empty where the
// statement names the table without one: SQLite, and PostgreSQL's public schema.
struct TDemoTable {
  QString Schema;
  QString Name;
  // What the list shows: the name, after its schema and a point when it has one.
  QString Text() const { return Schema.isEmpty() ? Name : Schema + '.' + Name; }
  bool operator==(const TDemoTable& other) const {
    return Schema == other.Schema && Name == other.Name;
  }
};

class TDemoEngine {
 public:
  // The sample database is listed under SampleName(); every *.sqlite, *.sqlite3 and *.db file of
  // the data folder under its file name; every connection of the connections file under its name.
  TDemoEngine(const QString& samplePath, const QString& dataFolder, const QString& connectionsFile);
  ~TDemoEngine();
  TDemoEngine(const TDemoEngine&) = delete;
  TDemoEngine& operator=(const TDemoEngine&) = delete;

  static QString SampleName() { return QStringLiteral("Sample"); }
  const QString& DataFolder() const { return dataFolder_; }

  // Sorted, without letter case mattering.
  QStringList DatabaseNames() const;
  // Tables and views of the database, sorted; system tables only when asked for. On a
  // PostgreSQL server those of every schema the user may read: the public schema's first, then
  // the others by schema.
  std::vector<TDemoTable> Tables(const QString& databaseName, bool includeSystem);
  // Their texts, in the same order.
  QStringList TableNames(const QString& databaseName, bool includeSystem);
  // The open connection of a database, opened at the first call. Throws TDemoEngineError.
  QSqlDatabase Database(const QString& databaseName);
  // The Qt name of that connection, for a worker thread to clone it. Throws TDemoEngineError.
  QString ConnectionName(const QString& databaseName);
  // Whether the database is a PostgreSQL server (which folds unquoted names to lower case).
  bool IsServer(const QString& databaseName) const;
  // The foreign keys that join a table to a table, either way: those the table declares and
  // those that refer to it; none for a view or an unknown name. The name is bound to the
  // catalog query as a value, never written into it; schema and name apart. Throws
  // TDemoEngineError.
  std::vector<TDemoForeignKey> ForeignKeys(const QString& databaseName, const TDemoTable& table);
  std::vector<TDemoForeignKey> ForeignKeys(const QString& databaseName, const QString& tableName) {
    return ForeignKeys(databaseName, TDemoTable{QString(), tableName});
  }

  // Asked for a password when a server wants one that libpq could not find; an empty answer
  // gives up. The answer is kept in memory for the rest of the session only.
  std::function<QString(const QString& connectionName)> OnPassword;

 private:
  const TDemoConnection* ConnectionOf(const QString& name) const;
  QString SqliteFileOf(const QString& name) const;
  QSqlDatabase OpenServer(const TDemoConnection& connection, const QString& connectionName);

  QString samplePath_;
  QString dataFolder_;
  std::vector<TDemoConnection> connections_;
  QMap<QString, QString> connectionNames_;  // database name -> Qt connection name
  QMap<QString, QString> passwords_;
  int serial_;
};

}  // namespace dravel::demo
