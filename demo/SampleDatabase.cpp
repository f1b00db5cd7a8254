/*
 * Builds the sample SQLite file from the script bundled as a Qt resource, first splitting the
 * script into statements. EnsureSampleDatabase runs every statement in one transaction into a side
 * file on its own uniquely named connection. Only a committed build is renamed to the target path;
 * any failure deletes the side file and returns the reason as text.
 */
#include "SampleDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace dravel::demo {

// Walks the script one character at a time. For example, "a 'x;y'; b" gives "a 'x;y'" and "b",
// because the semicolon inside quotes is kept.
QStringList SplitSqlScript(const QString& script) {
  QStringList statements;
  QString current;
  QChar quote;  // the quote being inside of, or null
  for (int i = 0; i < script.size(); ++i) {
    const QChar c = script.at(i);
    // Inside quotes every character is kept and only the same quote ends the quoted part, so
    // semicolons and "--" in there are plain text.
    if (!quote.isNull()) {
      current += c;
      if (c == quote) quote = QChar();  // a doubled quote closes and reopens
      continue;
    }
    // A line comment is dropped up to its newline, and the for loop's increment then steps past
    // that newline; the '\n' added in its place keeps the lines apart.
    if (c == '-' && i + 1 < script.size() && script.at(i + 1) == '-') {
      while (i < script.size() && script.at(i) != '\n') ++i;
      current += '\n';
      continue;
    }
    if (c == '\'' || c == '"') quote = c;
    if (c == ';') {
      if (!current.trimmed().isEmpty()) statements << current.trimmed();
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.trimmed().isEmpty()) statements << current.trimmed();
  return statements;
}

QString SampleScript() {
  QFile file(":/demo/sample.sql");
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

QString EnsureSampleDatabase(const QString& path) {
  // An existing file counts as success and is never rebuilt or checked.
  if (QFileInfo::exists(path)) return QString();
  const QString script = SampleScript();
  if (script.isEmpty()) return "The sample database script is missing from the program.";
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return QString("Cannot create the folder of %1.").arg(path);

  const QString building = path + ".building";
  // Clears a side file left by an earlier run that stopped part way.
  QFile::remove(building);
  // A fresh connection name cannot collide with a connection the program already holds.
  const QString connection = "dravel-sample-" + QUuid::createUuid().toString(QUuid::Id128);
  QString error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
    db.setDatabaseName(building);
    if (!db.open()) {
      error = db.lastError().text();
    } else {
      QSqlQuery query(db);
      db.transaction();
      for (const QString& statement : SplitSqlScript(script)) {
        if (!query.exec(statement)) {
          error = query.lastError().text() + "\n" + statement.left(200);
          break;
        }
      }
      if (error.isEmpty()) {
        if (!db.commit()) error = db.lastError().text();
      } else {
        db.rollback();
      }
      // The query is let go before close, since it still refers to the open connection.
      query = QSqlQuery();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(connection);
  if (error.isEmpty() && !QFile::rename(building, path))
    error = QString("Cannot write %1.").arg(path);
  if (!error.isEmpty()) {
    QFile::remove(building);
    return QString("Cannot create the sample database: %1").arg(error);
  }
  return QString();
}

}  // namespace dravel::demo
