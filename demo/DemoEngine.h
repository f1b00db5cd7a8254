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

#include "BackgroundJob.h"
#include "ConnectionsFile.h"

namespace dravel::demo {

// An error of the engine: a database that cannot be opened, a statement it refuses. The
// handler that meets one stops and shows the message.
class TDemoEngineError : public std::runtime_error {
 public:
  explicit TDemoEngineError(const QString& message, bool cancelled = false)
      : std::runtime_error(message.toStdString()), message_(message), cancelled_(cancelled) {}
  const QString& Message() const { return message_; }
  // The user gave up waiting: nothing failed, and no error box is due.
  bool Cancelled() const { return cancelled_; }

 private:
  QString message_;
  bool cancelled_;
};

// Whether a file name is one of the SQLite databases a data folder lists.
bool IsSqliteFile(const QString& fileName);

// Whether the connection has lost its server (a server restarted or gone away). Reads what the
// server sent meanwhile, without waiting: not while a statement runs on the connection.
bool ConnectionLost(const QSqlDatabase& db);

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
  const QString& ConnectionsFile() const { return connectionsFile_; }
  // What the connections file held that could not be used, line by line.
  const QStringList& ConnectionProblems() const { return connectionProblems_; }

  // Sorted, without letter case mattering.
  QStringList DatabaseNames() const;
  // Why a database file of the list cannot be read ("Permission denied", "not a regular
  // file"); empty when it can, and for a server.
  QString Unreadable(const QString& databaseName) const;
  // Why the data folder cannot be read; empty when it can (or there is none).
  QString DataFolderProblem() const;
  // The call with which files and folders are tried for reading (open(2) unless set); tests
  // put in one that refuses what a user other than root could not read.
  using TOpenCall = std::function<int(const char* path, int flags)>;
  void SetOpenCall(TOpenCall call) { openCall_ = std::move(call); }
  // Tables and views of the database, sorted; system tables only when asked for. On a
  // PostgreSQL server those of every schema the user may read: the public schema's first, then
  // the others by schema. Read on a thread of their own (see OnWait).
  std::vector<TDemoTable> Tables(const QString& databaseName, bool includeSystem);
  // Their texts, in the same order.
  QStringList TableNames(const QString& databaseName, bool includeSystem);
  // The open connection of a database, opened at the first call on a thread of its own (see
  // OnWait), and opened anew once when its server was lost. Throws TDemoEngineError.
  QSqlDatabase Database(const QString& databaseName);
  // Whether the open connection of the database has lost its server.
  bool Lost(const QString& databaseName) const;
  // The Qt name of that connection, for a worker thread to clone it. Throws TDemoEngineError.
  QString ConnectionName(const QString& databaseName);
  // The Qt name of the database's connection while it is open, without opening it, opening it
  // anew or asking its server anything; empty when none is open. For work that must leave the
  // connection to the window's own steps, such as counts made while the user builds.
  QString OpenConnectionName(const QString& databaseName) const;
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
  // How the calling thread waits for work the engine runs on a thread of its own (opening a
  // connection, listing tables), which a server that never answers can hold for seconds. `what`
  // says what is waited for; false when the user gave up, which ends the call with a cancelled
  // TDemoEngineError. Unset, the calling thread handles its events until the work is done.
  std::function<bool(const QString& what, TBackgroundJob& job)> OnWait;

 private:
  const TDemoConnection* ConnectionOf(const QString& name) const;
  QString SqliteFileOf(const QString& name) const;
  QSqlDatabase OpenServer(const TDemoConnection& connection, const QString& connectionName);
  QSqlDatabase OpenSqlite(const QString& databaseName, const QString& path,
                          const QString& connectionName);
  // Opens a connection on a thread of its own and brings it to this one; on failure, the
  // driver's message, and no connection of that name is left.
  // `configure` sets the connection up before it opens, there; `probe` is run once it is open.
  bool OpenOffThread(const QString& what, const QString& driver, const QString& connectionName,
                     const std::function<void(QSqlDatabase&)>& configure, const QString& probe,
                     QString& error);
  // Closes the open connection of a database and forgets it.
  void Forget(const QString& databaseName);
  // Runs the work and waits for it; throws a cancelled TDemoEngineError when given up.
  void RunOffThread(const QString& what, TBackgroundJob::TWork work);

  QString samplePath_;
  QString dataFolder_;
  QString connectionsFile_;
  TOpenCall openCall_;
  std::vector<TDemoConnection> connections_;
  QStringList connectionProblems_;
  QMap<QString, QString> connectionNames_;  // database name -> Qt connection name
  QMap<QString, QString> passwords_;
  int serial_;
  int opened_ = 0;
};

}  // namespace dravel::demo
