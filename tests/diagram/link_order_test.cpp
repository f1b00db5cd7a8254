// Links that close a circle or meet a table from two sides, added in every order a user can
// add tables and links: the statement runs on SQLite, joins no table twice and reads back to
// itself.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <numeric>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVLink.h"
#include "DVSQLDravel.h"

using namespace dravel;

namespace {

struct TableSpec {
  const char* name;
  QStringList fields;
};

// A link from a field of one table to a field of another, as a user drags it.
struct LinkSpec {
  int from;
  const char* fromField;
  int to;
  const char* toField;
};

struct Schema {
  QVector<TableSpec> tables;
  QVector<LinkSpec> links;
};

// A library: loans refer to members, members to the staff who enrolled them; authors are
// matched to members by name, and a loan names the staff member who lent it, which closes a
// circle of loans, members and staff.
Schema Library() {
  return {{{"loans", {"id", "member_id", "staff_id"}},
           {"members", {"id", "full_name", "staff_id"}},
           {"staff", {"id", "name"}},
           {"authors", {"id", "name"}}},
          {{0, "member_id", 1, "id"},
           {1, "staff_id", 2, "id"},
           {3, "name", 1, "full_name"},
           {0, "staff_id", 2, "id"}}};
}

// Three tables linked in a circle.
Schema Triangle() {
  return {{{"a", {"x", "y"}}, {"b", {"x", "y"}}, {"c", {"x", "y"}}},
          {{0, "x", 1, "x"}, {1, "y", 2, "y"}, {2, "x", 0, "y"}}};
}

// One step of a user's work: adding table `index`, or link `index` (dragged the other way
// round when `turned`).
struct Step {
  bool link;
  int index;
  bool turned = false;
};

class Runner {
 public:
  explicit Runner(const Schema& schema) : schema_(schema) {
    db_ = QSqlDatabase::addDatabase("QSQLITE", "link-order");
    db_.setDatabaseName(":memory:");
    QVERIFY(db_.open());
    QSqlQuery create(db_);
    for (const TableSpec& table : schema.tables) {
      QStringList columns;
      for (const QString& field : table.fields) columns << field + " INTEGER";
      QVERIFY(create.exec(QString("CREATE TABLE %1 (%2)").arg(table.name, columns.join(", "))));
    }
    designer_.OnGetTableFields = [this](TCustomDravel*, const QString& name,
                                        TDVFieldList& fields) {
      for (const TableSpec& table : schema_.tables)
        if (name == table.name) fields = FieldsOf(table);
      return !fields.empty();
    };
  }
  ~Runner() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase("link-order");
  }

  // Builds the query in the steps' order and checks its statement; a description of the
  // first fault, empty when there is none.
  QString Check(const QVector<Step>& steps) {
    designer_.Clear();
    QVector<TDVTable*> shown(schema_.tables.size(), nullptr);
    TDVWorkArea* area = designer_.WorkArea();
    QStringList done;
    for (const Step& step : steps) {
      if (!step.link) {
        const TableSpec& table = schema_.tables[step.index];
        shown[step.index] = area->AddTable(table.name, FieldsOf(table));
        shown[step.index]->Item(0)->SetChecked(true);
        done << table.name;
        continue;
      }
      const LinkSpec& link = schema_.links[step.index];
      TDVTable* from = shown[link.from];
      TDVTable* to = shown[link.to];
      TDVListItem* fromItem = from->FindItem(link.fromField);
      TDVListItem* toItem = to->FindItem(link.toField);
      const bool added = step.turned ? area->AddLink(to, from, toItem, fromItem) != nullptr
                                     : area->AddLink(from, to, fromItem, toItem) != nullptr;
      if (!added) return "link refused after " + done.join(", ");
      done << QString("%1%2").arg(step.turned ? "~" : "").arg(step.index);
    }
    const QString sql = designer_.GetSQL();
    const QString where = done.join(", ") + ":\n" + sql;
    QSqlQuery query(db_);
    if (!query.exec(sql)) return query.lastError().text() + " after " + where;
    for (const TableSpec& table : schema_.tables) {
      const QString name = QString("\"%1\"").arg(table.name);
      if (sql.count(name + " ") + sql.count(name + ",") + sql.count(name + "\r\n") != 1)
        return "not written once: " + where;
    }
    designer_.SetSQL(sql);
    if (!designer_.Parser().Success()) return "not read back: " + where;
    if (designer_.GetSQL() != sql) return "read back as\n" + designer_.GetSQL() + "\nfrom " + where;
    return QString();
  }

 private:
  static TDVFieldList FieldsOf(const TableSpec& table) {
    TDVFieldList fields;
    for (const QString& field : table.fields) fields.push_back({field, ftInteger});
    return fields;
  }

  Schema schema_;
  QSqlDatabase db_;
  TSQLDravel designer_;
};

// Every order of the steps in which a link comes after both of its tables.
void EveryOrder(const Schema& schema, QVector<QVector<Step>>& orders) {
  QVector<Step> steps;
  for (int i = 0; i < schema.tables.size(); ++i) steps.push_back({false, i});
  for (int i = 0; i < schema.links.size(); ++i) steps.push_back({true, i});
  QVector<int> order(steps.size());
  std::iota(order.begin(), order.end(), 0);
  do {
    QVector<bool> shown(schema.tables.size(), false);
    bool possible = true;
    QVector<Step> sequence;
    for (int k : order) {
      const Step& step = steps[k];
      if (!step.link) {
        shown[step.index] = true;
      } else {
        const LinkSpec& link = schema.links[step.index];
        possible = possible && shown[link.from] && shown[link.to];
      }
      sequence.push_back(step);
    }
    if (possible) orders.push_back(sequence);
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace

class LinkOrderTest : public QObject {
  Q_OBJECT
 private slots:
  void libraryLinksInTheReportedOrder();
  void everyOrderOfATriangle();
  void everyTableAndLinkOrderOfTheLibrary();
};

// Loans linked to members by their key, members to staff, then a field of authors dragged
// onto members.full_name: members is joined once, and authors comes in through it.
void LinkOrderTest::libraryLinksInTheReportedOrder() {
  Runner runner(Library());
  const QString fault = runner.Check({{false, 0},
                                      {false, 1},
                                      {true, 0},
                                      {false, 2},
                                      {true, 1},
                                      {false, 3},
                                      {true, 2}});
  QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Every order of adding three tables and the three links of a circle, each link dragged
// either way.
void LinkOrderTest::everyOrderOfATriangle() {
  const Schema triangle = Triangle();
  QVector<QVector<Step>> orders;
  EveryOrder(triangle, orders);
  // A link may come as soon as its two tables are there: 48 orders of the six steps.
  QCOMPARE(orders.size(), 48);
  Runner runner(triangle);
  for (int turns = 0; turns < 8; ++turns) {
    for (QVector<Step> order : orders) {
      for (Step& step : order) step.turned = step.link && (turns >> step.index & 1);
      const QString fault = runner.Check(order);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
  }
}

// The library's four tables in every order, then its four links in every order, each link
// dragged one way or the other as the two orders give.
void LinkOrderTest::everyTableAndLinkOrderOfTheLibrary() {
  const Schema library = Library();
  Runner runner(library);
  QVector<int> tables{0, 1, 2, 3};
  int round = 0;
  do {
    QVector<int> links{0, 1, 2, 3};
    do {
      QVector<Step> order;
      for (int t : tables) order.push_back({false, t});
      for (int l : links) order.push_back({true, l, ((round >> l) & 1) != 0});
      ++round;
      const QString fault = runner.Check(order);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    } while (std::next_permutation(links.begin(), links.end()));
  } while (std::next_permutation(tables.begin(), tables.end()));
}

QTEST_MAIN(LinkOrderTest)
#include "link_order_test.moc"
