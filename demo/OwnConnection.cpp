#include "OwnConnection.h"

#include <QSqlError>

namespace dravel::demo {

bool OpenOrForget(QSqlDatabase& db, QString& connection, QString& error) {
  if (db.open()) return true;
  error = db.lastError().text();
  // The last handle on the connection goes before the connection does.
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(connection);
  connection.clear();
  return false;
}

}  // namespace dravel::demo
