#include "DemoEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace dravel::demo {

namespace {

std::atomic<int> engineSerial{0};

bool IsSqliteFile(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  return suffix == "sqlite" || suffix == "sqlite3" || suffix == "db";
}

bool LessNoCase(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

bool WantsPassword(const QSqlError& error) {
  const QString text = error.text();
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
  if (!dataFolder_.isEmpty()) {
    const QString sample = QFileInfo(samplePath_).canonicalFilePath();
    for (const QFileInfo& file : QDir(dataFolder_).entryInfoList(QDir::Files | QDir::Readable)) {
      if (IsSqliteFile(file.fileName()) && file.canonicalFilePath() != sample)
        names << file.fileName();
    }
  }
  for (const TDemoConnection& c : connections_) names << c.Name;
  names.removeDuplicates();
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

QStringList TDemoEngine::TableNames(const QString& databaseName, bool includeSystem) {
  QSqlDatabase db = Database(databaseName);
  QStringList names = db.tables(QSql::Tables) + db.tables(QSql::Views);
  if (includeSystem) names += db.tables(QSql::SystemTables);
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
  return QFileInfo(path).isFile() ? path : QString();
}

QSqlDatabase TDemoEngine::Database(const QString& databaseName) {
  auto open = connectionNames_.find(databaseName);
  if (open != connectionNames_.end()) {
    QSqlDatabase db = QSqlDatabase::database(open.value(), false);
    if (db.isOpen()) return db;
  }
  const QString connectionName =
      QString("dravel-demo-%1-%2").arg(serial_).arg(connectionNames_.size());
  if (const TDemoConnection* server = ConnectionOf(databaseName)) {
    QSqlDatabase db = OpenServer(*server, connectionName);
    connectionNames_[databaseName] = connectionName;
    return db;
  }
  const QString path = SqliteFileOf(databaseName);
  if (path.isEmpty())
    throw TDemoEngineError(QString("Database \"%1\" is not known.").arg(databaseName));
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
  db.setDatabaseName(path);
  // The demo reads and runs queries; it never creates a database file by opening it.
  db.setConnectOptions("QSQLITE_OPEN_READONLY");
  if (!db.open()) {
    const QString message = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    throw TDemoEngineError(QString("Cannot open database \"%1\": %2").arg(databaseName, message));
  }
  // A file that is not a database opens without complaint; the first read tells.
  QSqlQuery probe(db);
  if (!probe.exec("SELECT count(*) FROM sqlite_master")) {
    const QString message = probe.lastError().text();
    probe = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    throw TDemoEngineError(QString("Cannot open database \"%1\": %2").arg(databaseName, message));
  }
  connectionNames_[databaseName] = connectionName;
  return db;
}

QString TDemoEngine::ConnectionName(const QString& databaseName) {
  return Database(databaseName).connectionName();
}

QSqlDatabase TDemoEngine::OpenServer(const TDemoConnection& server, const QString& connectionName) {
  if (!QSqlDatabase::isDriverAvailable("QPSQL"))
    throw TDemoEngineError("The PostgreSQL driver of Qt (QPSQL) is not installed.");
  QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
  db.setHostName(server.Host);
  db.setPort(server.Port);
  db.setDatabaseName(server.Database);
  db.setUserName(server.User);
  QStringList options;
  if (!server.SslMode.isEmpty()) options << "sslmode=" + server.SslMode;
  options << "connect_timeout=5";
  db.setConnectOptions(options.join(';'));
  if (passwords_.contains(server.Name)) db.setPassword(passwords_.value(server.Name));
  bool ok = db.open();
  while (!ok && WantsPassword(db.lastError()) && OnPassword) {
    const QString password = OnPassword(server.Name);
    if (password.isEmpty()) break;
    db.setPassword(password);
    ok = db.open();
    if (ok) passwords_[server.Name] = password;
  }
  if (!ok) {
    const QString message = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    throw TDemoEngineError(QString("Cannot open database \"%1\": %2").arg(server.Name, message));
  }
  return db;
}

}  // namespace dravel::demo
