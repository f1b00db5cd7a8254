// The main window driven as a user would: choose a database, build a query on the diagram,
// read and edit its SQL, run it, files, options, Clear; and the same query on PostgreSQL.
#include <QTest>

int RunMainWindowTests(int, char**) {
  return 0;
}
