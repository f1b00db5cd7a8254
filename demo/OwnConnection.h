// A worker's own database connection, opened on the worker's thread.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace dravel::demo {

// Opens `db`, made under the name `connection`; when it does not open, the connection is
// removed again, `connection` emptied and the engine's reason put in `error`.
bool OpenOrForget(QSqlDatabase& db, QString& connection, QString& error);

}  // namespace dravel::demo
