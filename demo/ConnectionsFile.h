// The connections file: one INI section per PostgreSQL server, named by the section, with the
// keys host, port, database, user and sslmode. Every value is checked as it is read; a value
// that cannot be used is skipped, its default stands, and the line is named so that the user
// can mend it.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace dravel::demo {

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

class TConnectionsFile {
 public:
  // A missing file has no connections and no problems.
  static TConnectionsFile Read(const QString& path);

  std::vector<TDemoConnection> Connections;
  // One text per value or line left out, each starting with its line number.
  QStringList Problems;
};

// The connections of the file, without the problems.
std::vector<TDemoConnection> ReadConnectionsFile(const QString& path);

}  // namespace dravel::demo
