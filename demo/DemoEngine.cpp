/*
 * Opens the databases the demo offers by name: the sample file, SQLite files of a data folder and
 * PostgreSQL servers read from the connections file. Database maps each name to one Qt SQL
 * connection held in connectionNames_, reusing it while it is open and reachable and opening a
 * fresh one otherwise. Opening runs as a background job through OpenOffThread, whose Run, HandOver
 * and Discard steps add, hand over or remove the connection. OnWait may let the user cancel,
 * OnPassword supplies passwords, which are remembered per server, and failures come out as
 * TDemoEngineError.
 */
#include "DemoEngine.h"

#include <libpq-fe.h>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>

namespace dravel::demo {

namespace {

// Numbers each engine, so the connection names of two engines never meet in Qt's process-wide
// connection list: the third connection of the second engine is dravel-demo-2-3.
std::atomic<int> engineSerial{0};

}  // namespace

bool IsSqliteFile(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  // Example: Data.DB counts, as the suffix is lowered first; data.db.bak does not, its suffix
  // being bak.
  return suffix == "sqlite" || suffix == "sqlite3" || suffix == "db";
}

bool LessNoCase(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  // Ties of case are broken by code units, so the order is total: B comes before b, and both come
  // before c.
  return c != 0 ? c < 0 : a < b;
}

namespace {

bool WantsPassword(const QString& text) {
  // Matches libpq's error texts for a missing or rejected password; only these lead to asking the
  // user.
  return text.contains("no password supplied") || text.contains("password authentication failed");
}

}  // namespace

TDemoEngine::TDemoEngine(const QString& samplePath, const QString& dataFolder,
                         const QString& connectionsFile)
    : samplePath_(samplePath),
      dataFolder_(dataFolder),
      connectionsFile_(connectionsFile),
      serial_(++engineSerial) {
  TConnectionsFile file = TConnectionsFile::Read(connectionsFile);
  connections_ = std::move(file.Connections);
  connectionProblems_ = std::move(file.Problems);
}

TDemoEngine::~TDemoEngine() {
  const QStringList names = connectionNames_.values();
  connectionNames_.clear();
  for (const QString& name : names) {
    { QSqlDatabase::database(name, false).close(); }
    QSqlDatabase::removeDatabase(name);
  }
}

QStringList TDemoEngine::DatabaseNames() const {
  QStringList names;
  if (!samplePath_.isEmpty()) names << SampleName();
  if (!dataFolder_.isEmpty() && DataFolderProblem().isEmpty()) {
    // Comparing canonical paths keeps the sample from appearing a second time under its file name
    // when it lies in the data folder; an empty path means there is no sample to compare.
    const QString sample = QFileInfo(samplePath_).canonicalFilePath();
    // Every entry that bears a database's name, also one that cannot be read (a file without
    // permission, a link to nothing, a pipe): it is listed and Unreadable() says why.
    for (const QFileInfo& file : QDir(dataFolder_).entryInfoList(QDir::Files | QDir::System)) {
      if (IsSqliteFile(file.fileName()) && (sample.isEmpty() || file.canonicalFilePath() != sample))
        names << file.fileName();
    }
  }
  for (const TDemoConnection& c : connections_) names << c.Name;
  // A server connection named like a file appears once.
  names.removeDuplicates();
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

bool TDemoEngine::IsServer(const QString& databaseName) const {
  return ConnectionOf(databaseName) != nullptr;
}

const TDemoConnection* TDemoEngine::ConnectionOf(const QString& name) const {
  for (const TDemoConnection& c : connections_)
    if (c.Name == name) return &c;
  return nullptr;
}

QString TDemoEngine::SqliteFileOf(const QString& name) const {
  if (name == SampleName() && !samplePath_.isEmpty()) return samplePath_;
  // Only a plain file name of the data folder: a name with a path in it opens nothing.
  if (dataFolder_.isEmpty() || name.contains('/') || name.contains('\\') || !IsSqliteFile(name))
    return QString();
  const QString path = QDir(dataFolder_).filePath(name);
  // A name that is listed but no longer a regular file gives an empty path, which Database reports
  // as unknown.
  return QFileInfo(path).isFile() ? path : QString();
}

bool ConnectionLost(const QSqlDatabase& db) {
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  // Only a PostgreSQL driver handle is checked; SQLite and other drivers never count as lost.
  if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
    return false;
  PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
  if (!connection) return false;
  // A server that shut down sends its last word and closes the socket; libpq notices the
  // closed socket only when it next reads, which this does without waiting.
  if (PQstatus(connection) == CONNECTION_OK) PQconsumeInput(connection);
  return PQstatus(connection) == CONNECTION_BAD;
}

bool TDemoEngine::Lost(const QString& databaseName) const {
  const auto open = connectionNames_.find(databaseName);
  // Only a name with a connection on record can be lost; one never opened is not.
  return open != connectionNames_.end() &&
         ConnectionLost(QSqlDatabase::database(open.value(), false));
}

void TDemoEngine::Forget(const QString& databaseName) {
  const QString name = connectionNames_.take(databaseName);
  // An empty name means nothing was open under it.
  if (name.isEmpty()) return;
  { QSqlDatabase::database(name, false).close(); }
  QSqlDatabase::removeDatabase(name);
}

QSqlDatabase TDemoEngine::Database(const QString& databaseName) {
  auto open = connectionNames_.find(databaseName);
  if (open != connectionNames_.end()) {
    QSqlDatabase db = QSqlDatabase::database(open.value(), false);
    if (db.isOpen() && !ConnectionLost(db)) return db;
    // A server that went away and came back: the connection is opened anew, without a word.
    db = QSqlDatabase();
    Forget(databaseName);
  }
  // opened_ grows with each attempt, so a fresh connection never takes the name of one just
  // removed.
  const QString connectionName = QString("dravel-demo-%1-%2").arg(serial_).arg(++opened_);
  QSqlDatabase db;
  if (const TDemoConnection* server = ConnectionOf(databaseName)) {
    db = OpenServer(*server, connectionName);
  } else {
    const QString path = SqliteFileOf(databaseName);
    if (path.isEmpty())
      throw TDemoEngineError(QString("Database \"%1\" is not known.").arg(databaseName));
    db = OpenSqlite(databaseName, path, connectionName);
  }
  // Recorded only after a successful open; a throw above leaves no entry.
  connectionNames_[databaseName] = connectionName;
  return db;
}

void TDemoEngine::RunOffThread(const QString& what, TBackgroundJob::TWork work) {
  TBackgroundJob job(std::move(work));
  if (OnWait) {
    // When OnWait returns false and GiveUp returns true, the call ends in a cancel error.
    if (!OnWait(what, job) && job.GiveUp())
      throw TDemoEngineError(QString("%1 cancelled.").arg(what.chopped(3)), true);
  } else {
    job.Wait();
  }
  // Even after a wait that returned, an unfinished job for which GiveUp returns true ends the same
  // way.
  if (!job.Finished() && job.GiveUp())
    throw TDemoEngineError(QString("%1 cancelled.").arg(what.chopped(3)), true);
}

bool TDemoEngine::OpenOffThread(const QString& what, const QString& driver,
                                const QString& connectionName,
                                const std::function<void(QSqlDatabase&)>& configure,
                                const QString& probe, QString& error) {
  struct TOpening {
    QString Error;
    bool Open = false;
  };
  // Held by all three steps and by this function, so each sees the same result whichever thread
  // runs it.
  auto opening = std::make_shared<TOpening>();
  QThread* home = QThread::currentThread();
  TBackgroundJob::TWork work;
  work.Run = [opening, driver, connectionName, configure, probe] {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName);
      configure(db);
      opening->Open = db.open();
      if (!opening->Open) opening->Error = db.lastError().text();
      if (opening->Open && !probe.isEmpty()) {
        // A file that is not a database opens without complaint; the first read tells.
        QSqlQuery query(db);
        opening->Open = query.exec(probe);
        if (!opening->Open) opening->Error = query.lastError().text();
      }
      if (!opening->Open) db.close();
    }
    // A failed open leaves no connection behind under this name.
    if (!opening->Open) QSqlDatabase::removeDatabase(connectionName);
  };
  work.HandOver = [opening, connectionName, home] {
    // The driver is created on the worker thread; moving it to the calling thread lets the caller
    // use the connection there.
    if (opening->Open) QSqlDatabase::database(connectionName, false).driver()->moveToThread(home);
  };
  work.Discard = [opening, connectionName] {
    // Closes and removes a connection that did open; a failed one was already removed in Run.
    if (!opening->Open) return;
    { QSqlDatabase::database(connectionName, false).close(); }
    QSqlDatabase::removeDatabase(connectionName);
  };
  RunOffThread(what, std::move(work));
  error = opening->Error;
  return opening->Open;
}

QSqlDatabase TDemoEngine::OpenSqlite(const QString& databaseName, const QString& path,
                                     const QString& connectionName) {
  QString error;
  const bool open = OpenOffThread(
      QString("Opening %1...").arg(databaseName), "QSQLITE", connectionName,
      [path](QSqlDatabase& db) {
        db.setDatabaseName(path);
        // The demo reads and runs queries; it never creates a database file by opening it.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
      },
      "SELECT count(*) FROM sqlite_master", error);
  if (!open)
    throw TDemoEngineError(QString("Cannot open database \"%1\": %2").arg(databaseName, error));
  return QSqlDatabase::database(connectionName, false);
}

QString TDemoEngine::OpenConnectionName(const QString& databaseName) const {
  const auto open = connectionNames_.find(databaseName);
  // Unlike ConnectionName, this never opens anything: a closed or unknown name gives an empty
  // string.
  if (open == connectionNames_.end() || !QSqlDatabase::database(open.value(), false).isOpen())
    return QString();
  return open.value();
}

QString TDemoEngine::ConnectionName(const QString& databaseName) {
  // Opens the database when needed, so it can throw as Database does.
  return Database(databaseName).connectionName();
}

QSqlDatabase TDemoEngine::OpenServer(const TDemoConnection& server, const QString& connectionName) {
  if (!QSqlDatabase::isDriverAvailable("QPSQL"))
    throw TDemoEngineError("The PostgreSQL driver of Qt (QPSQL) is not installed.");
  QStringList options;
  if (!server.SslMode.isEmpty()) options << "sslmode=" + server.SslMode;
  // The server gets five seconds to answer before the open fails.
  options << "connect_timeout=5";
  // configure builds one setup per password; a null password, which value() gives for a server
  // with none remembered, leaves the password unset.
  const auto configure = [server, options](const QString& password) {
    return [server, options, password](QSqlDatabase& db) {
      db.setHostName(server.Host);
      db.setPort(server.Port);
      db.setDatabaseName(server.Database);
      db.setUserName(server.User);
      db.setConnectOptions(options.join(';'));
      if (!password.isNull()) db.setPassword(password);
    };
  };
  const QString what = QString("Connecting to %1...").arg(server.Name);
  QString error;
  bool ok = OpenOffThread(what, "QPSQL", connectionName, configure(passwords_.value(server.Name)),
                          QString(), error);
  // Asks again as long as the server wants a password: a rejected one gives password
  // authentication failed and another prompt, while an empty answer stops asking.
  while (!ok && WantsPassword(error) && OnPassword) {
    const QString password = OnPassword(server.Name);
    if (password.isEmpty()) break;
    ok = OpenOffThread(what, "QPSQL", connectionName, configure(password), QString(), error);
    // Only a password that worked is remembered for the next open.
    if (ok) passwords_[server.Name] = password;
  }
  if (!ok)
    throw TDemoEngineError(QString("Cannot open database \"%1\": %2").arg(server.Name, error));
  return QSqlDatabase::database(connectionName, false);
}

}  // namespace dravel::demo
