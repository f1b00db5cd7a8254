// The rows a query returns on a test database, for comparing a generated statement with one
// written by hand.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <algorithm>

namespace dravel::test {

// The two tables of the criteria scene with a few customers and their orders.
inline void FillShop(QSqlDatabase& db) {
  QSqlQuery setup(db);
  for (const char* statement :
       {"CREATE TABLE customers (Id INTEGER, Name TEXT, City TEXT)",
        "CREATE TABLE orders (Id INTEGER, CustomerId INTEGER, Total REAL, Note TEXT)",
        "INSERT INTO customers VALUES (1, 'Alice', 'London'), (2, 'Bob', 'Paris'),"
        " (3, 'Carol', 'Berlin'), (4, 'Anna', 'Rome')",
        "INSERT INTO orders VALUES (1, 1, 50, NULL), (2, 1, 700, 'big'), (3, 3, 20, 'x'),"
        " (4, 3, 30, NULL), (5, 3, 90, 'y'), (6, 4, 15, 'z'), (7, 2, 60, NULL),"
        " (8, 4, 120, 'w'), (9, 1, 40, NULL)"})
    QVERIFY2(setup.exec(statement), statement);
}

// Every row of the result, sorted by its first value unless the query's own order is wanted;
// one row "failed" when the query fails.
inline QList<QList<QVariant>> Rows(QSqlDatabase& db, const QString& sql, bool keepOrder = false) {
  QSqlQuery query(db);
  if (!query.exec(sql)) {
    qWarning() << query.lastError().text() << sql;
    return {{QVariant("failed")}};
  }
  QList<QList<QVariant>> rows;
  while (query.next()) {
    QList<QVariant> row;
    for (int i = 0; i < query.record().count(); ++i) row << query.value(i);
    rows << row;
  }
  if (keepOrder) return rows;
  // Groups may come in any order.
  std::sort(rows.begin(), rows.end(), [](const QList<QVariant>& a, const QList<QVariant>& b) {
    return a.first().toString() < b.first().toString();
  });
  return rows;
}

}  // namespace dravel::test
