// The designer as assistive technology reads it: the work area's tables, fields with their check
// marks, and links through the accessibility interfaces, and the texts of the condition rows and
// the grids, on the offscreen platform.
#include <QAccessible>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>
#include <functional>

#include "DVCriterionPanel.h"
#include "DVLink.h"
#include "DVOrderPanel.h"
#include "DVSQLDravel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "DVTable.h"
#include "DVWorkArea.h"

using namespace dravel;

namespace {

// The names of an interface's children, in order.
QStringList ChildNames(QAccessibleInterface* parent) {
  QStringList names;
  for (int i = 0; i < parent->childCount(); ++i) names << parent->child(i)->text(QAccessible::Name);
  return names;
}

// Every name under an interface, at any depth.
QStringList AllNames(QAccessibleInterface* parent) {
  QStringList names;
  for (int i = 0; i < parent->childCount(); ++i) {
    QAccessibleInterface* child = parent->child(i);
    if (!child) continue;
    names << child->text(QAccessible::Name) << AllNames(child);
  }
  return names;
}

QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(QAccessible::Name) == name) return parent->child(i);
  return nullptr;
}

// customer and orders, linked by CustNo with all rows of customer, on a shown designer.
class A11yScene {
 public:
  A11yScene() {
    designer.resize(900, 700);
    designer.OnGetTableFields = [](TCustomDravel*, const QString& name, TDVFieldList& fields) {
      if (name == "customer")
        fields = {{"CustNo", ftInteger}, {"Company", ftString}, {"City", ftString}};
      else if (name == "orders")
        fields = {{"OrderNo", ftInteger}, {"CustNo", ftInteger}, {"SaleDate", ftDate},
                  {"ShipDate", ftDate}, {"EmpNo", ftInteger}, {"ShipVia", ftString},
                  {"Terms", ftString}, {"ItemsTotal", ftFloat}, {"AmountPaid", ftFloat}};
      else
        return false;
      return true;
    };
    designer.show();
    area = designer.WorkArea();
  }
  void Read(const QString& sql) {
    designer.SetSQL(sql);
    QVERIFY2(designer.Parser().Success(), qPrintable(sql));
  }
  QAccessibleInterface* Area() const { return QAccessible::queryAccessibleInterface(area); }

  TSQLDravel designer;
  TDVWorkArea* area = nullptr;
};

const char* kLinked =
    "SELECT customer.Company, orders.OrderNo, orders.ItemsTotal\r\n"
    "FROM customer\r\n"
    "  LEFT OUTER JOIN orders ON (customer.CustNo = orders.CustNo)\r\n"
    "WHERE orders.ItemsTotal > 100\r\n"
    "ORDER BY customer.Company";

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void workAreaShowsTablesFieldsAndLinks();
  void fieldsFollowTheirCheckMarks();
  void linkNamesTellTheJoin_data();
  void linkNamesTellTheJoin();
  void goneObjectsLeaveInvalidInterfaces();
  void keyboardFocusIsTheCurrentObject();
  void conditionRowsAndGridsShowTheirTexts();
};

void AccessibilityTest::initTestCase() {
  // Without an assistive client Qt keeps accessibility off; the interfaces are asked for all the
  // same, and updates reach the handler only while it is on.
  QAccessible::setActive(true);
}

void AccessibilityTest::workAreaShowsTablesFieldsAndLinks() {
  A11yScene scene;
  scene.Read(kLinked);
  QAccessibleInterface* area = scene.Area();
  QVERIFY(area);
  QCOMPARE(area->text(QAccessible::Name), QString("Diagram"));
  // The tables front-most first, then the links.
  QCOMPARE(ChildNames(area),
           (QStringList{"Table orders, 9 fields", "Table customer, 3 fields",
                        "Link customer.CustNo to orders.CustNo, left outer join"}));
  QAccessibleInterface* orders = ChildNamed(area, "Table orders, 9 fields");
  QCOMPARE(orders->role(), QAccessible::List);
  QCOMPARE(orders->parent(), area);
  QCOMPARE(orders->childCount(), 9);
  QAccessibleInterface* custNo = orders->child(1);
  QCOMPARE(custNo->text(QAccessible::Name), QString("Field CustNo, not selected"));
  QCOMPARE(custNo->text(QAccessible::Description), QString("Integer"));
  QCOMPARE(custNo->role(), QAccessible::CheckBox);
  QVERIFY(custNo->state().checkable);
  QVERIFY(!custNo->state().checked);
  QCOMPARE(custNo->parent(), orders);
  QCOMPARE(orders->indexOfChild(custNo), 1);
  QAccessibleInterface* total = orders->child(7);
  QCOMPARE(total->text(QAccessible::Name), QString("Field ItemsTotal, selected"));
  QVERIFY(total->state().checked);
  // The same object has the same interface each time it is asked for.
  QCOMPARE(orders->child(7), total);
  QCOMPARE(area->indexOfChild(orders), 0);
  // A row lies on the screen where the table draws it.
  const TDVTable* table = scene.area->FindTable("orders");
  const QRect row = table->GetRowRect(table->Item(7));
  QCOMPARE(total->rect(), QRect(scene.area->viewport()->mapToGlobal(row.topLeft()), row.size()));
  QCOMPARE(area->childAt(total->rect().center().x(), total->rect().center().y()), orders);
  QCOMPARE(orders->childAt(total->rect().center().x(), total->rect().center().y()), total);
}

void AccessibilityTest::fieldsFollowTheirCheckMarks() {
  A11yScene scene;
  scene.Read(kLinked);
  QAccessibleInterface* customer = ChildNamed(scene.Area(), "Table customer, 3 fields");
  QVERIFY(customer);
  QCOMPARE(ChildNames(customer), (QStringList{"Field CustNo, not selected",
                                              "Field Company, selected",
                                              "Field City, not selected"}));
  QCOMPARE(customer->text(QAccessible::Description), QString("some fields selected"));
  // The interface reads the diagram when asked: a tick shows at once.
  TDVTable* table = scene.area->FindTable("customer");
  table->CheckAll(2);
  QCOMPARE(ChildNames(customer), (QStringList{"Field CustNo, selected", "Field Company, selected",
                                              "Field City, selected"}));
  for (int i = 0; i < customer->childCount(); ++i) QVERIFY(customer->child(i)->state().checked);
  QCOMPARE(customer->text(QAccessible::Description), QString("all fields selected"));
}

void AccessibilityTest::linkNamesTellTheJoin_data() {
  QTest::addColumn<QString>("join");
  QTest::addColumn<QString>("name");
  QTest::newRow("inner") << "INNER JOIN orders ON (customer.CustNo = orders.CustNo)"
                         << "Link customer.CustNo to orders.CustNo, inner join";
  QTest::newRow("left") << "LEFT OUTER JOIN orders ON (customer.CustNo = orders.CustNo)"
                        << "Link customer.CustNo to orders.CustNo, left outer join";
  QTest::newRow("right") << "RIGHT OUTER JOIN orders ON (customer.CustNo = orders.CustNo)"
                         << "Link customer.CustNo to orders.CustNo, right outer join";
  QTest::newRow("full") << "FULL OUTER JOIN orders ON (customer.CustNo = orders.CustNo)"
                        << "Link customer.CustNo to orders.CustNo, full outer join";
  QTest::newRow("another comparison")
      << "INNER JOIN orders ON (customer.CustNo < orders.CustNo)"
      << "Link customer.CustNo to orders.CustNo by <, inner join";
}

void AccessibilityTest::linkNamesTellTheJoin() {
  QFETCH(QString, join);
  QFETCH(QString, name);
  A11yScene scene;
  scene.Read("SELECT customer.Company FROM customer " + join);
  QAccessibleInterface* area = scene.Area();
  QAccessibleInterface* link = area->child(area->childCount() - 1);
  QCOMPARE(link->text(QAccessible::Name), name);
  QCOMPARE(link->role(), QAccessible::Link);
}

void AccessibilityTest::goneObjectsLeaveInvalidInterfaces() {
  A11yScene scene;
  scene.Read(kLinked);
  QAccessibleInterface* area = scene.Area();
  QAccessibleInterface* customer = ChildNamed(area, "Table customer, 3 fields");
  QAccessibleInterface* field = customer->child(0);
  QVERIFY(customer->isValid() && field->isValid());
  scene.area->FindTable("customer")->CloseTable();
  // What an assistive client still holds answers nothing and touches nothing.
  QVERIFY(!customer->isValid());
  QVERIFY(!field->isValid());
  QCOMPARE(field->text(QAccessible::Name), QString());
  QVERIFY(field->state().invalid);
  QCOMPARE(ChildNames(area), QStringList{"Table orders, 9 fields"});
  // Undo brings the table back as a new object with an interface of its own.
  scene.designer.UndoStack()->undo();
  QCOMPARE(ChildNames(area).size(), 3);
  QVERIFY(ChildNamed(area, "Table customer, 3 fields")->isValid());
}

namespace {

// Notes the interface of every focus event while it is installed.
class FocusWatch {
 public:
  FocusWatch() {
    names().clear();
    old_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      if (event->type() == QAccessible::Focus && event->accessibleInterface())
        names() << event->accessibleInterface()->text(QAccessible::Name);
    });
  }
  ~FocusWatch() { QAccessible::installUpdateHandler(old_); }
  static QStringList& names() {
    static QStringList list;
    return list;
  }

 private:
  QAccessible::UpdateHandler old_;
};

}  // namespace

void AccessibilityTest::keyboardFocusIsTheCurrentObject() {
  A11yScene scene;
  scene.Read(kLinked);
  scene.area->setFocus();
  QAccessibleInterface* area = scene.Area();
  QCOMPARE(area->focusChild(), nullptr);
  FocusWatch watch;
  QTest::keyClick(scene.area, Qt::Key_Tab);  // the back-most table: customer
  QCOMPARE(area->focusChild(), ChildNamed(area, "Table customer, 3 fields"));
  QVERIFY(area->focusChild()->state().selected);
  QTest::keyClick(scene.area, Qt::Key_Down);
  QTest::keyClick(scene.area, Qt::Key_Down);
  QTest::keyClick(scene.area, Qt::Key_Space);
  QCOMPARE(area->focusChild()->text(QAccessible::Name), QString("Field Company, not selected"));
  QTest::keyClick(scene.area, Qt::Key_Tab, Qt::ControlModifier);
  QCOMPARE(area->focusChild()->text(QAccessible::Name),
           QString("Link customer.CustNo to orders.CustNo, left outer join"));
  QCOMPARE(FocusWatch::names(),
           (QStringList{"Table customer, 3 fields", "Field CustNo, not selected",
                        "Field Company, selected", "Field Company, not selected",
                        "Link customer.CustNo to orders.CustNo, left outer join"}));
}

void AccessibilityTest::conditionRowsAndGridsShowTheirTexts() {
  A11yScene scene;
  scene.Read(kLinked);
  // The condition rows, as the page shows them.
  scene.designer.PageCtrl()->setCurrentIndex(0);
  QAccessibleInterface* where =
      QAccessible::queryAccessibleInterface(scene.designer.WhereEditor());
  QCOMPARE(where->text(QAccessible::Name), QString("Criterions"));
  const QStringList rows = ChildNames(where);
  QCOMPARE(rows.size(), 2);
  QVERIFY2(rows[0].contains("of following are met"), qPrintable(rows[0]));
  QVERIFY2(rows[1].contains("orders.ItemsTotal") && rows[1].contains(">") &&
               rows[1].contains("100"),
           qPrintable(rows[1]));
  QCOMPARE(where->child(1)->role(), QAccessible::ListItem);
  // The selection grid: Qt's table view gives the headers and the cells.
  scene.designer.PageCtrl()->setCurrentIndex(1);
  const QStringList grid = AllNames(
      QAccessible::queryAccessibleInterface(scene.designer.SelectPanel()->Grid()));
  for (const char* text : {"Name of output field", "Source field name", "Company",
                           "customer.Company", "orders.ItemsTotal"})
    QVERIFY2(grid.contains(text), qPrintable(grid.join(" | ")));
  // The sorting lists.
  scene.designer.PageCtrl()->setCurrentIndex(3);
  const QStringList sorted =
      AllNames(QAccessible::queryAccessibleInterface(scene.designer.OrderPanel()->SortedList()));
  QVERIFY2(sorted.contains("customer.Company") && sorted.contains("Ascending"),
           qPrintable(sorted.join(" | ")));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
