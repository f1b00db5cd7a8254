// The designer as assistive technology reads it: the work area's tables, fields with their check
// marks, and links through the accessibility interfaces, and the texts of the condition rows and
// the grids, on the offscreen platform.
#include <QAccessible>
#include <QTableView>
#include <QTreeWidget>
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
        fields = {{"OrderNo", ftInteger}, {"CustNo", ftInteger},   {"SaleDate", ftDate},
                  {"ShipDate", ftDate},   {"EmpNo", ftInteger},    {"ShipVia", ftString},
                  {"Terms", ftString},    {"ItemsTotal", ftFloat}, {"AmountPaid", ftFloat}};
      else
        return false;
      return true;
    };
    designer.show();
    // Focus, and so the focus events of assistive technology, needs the active window.
    designer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&designer));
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
  // The offscreen platform has no assistive client, so Qt sends no accessibility updates; the
  // interfaces are read here as a client reads them.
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
  // A row lies on the screen where the table draws it; one scrolled out of the table is
  // invisible.
  const TDVTable* table = scene.area->FindTable("orders");
  QVERIFY(table->VisibleRows() < 8);
  QVERIFY(total->state().invisible);
  QVERIFY(!custNo->state().invisible);
  const QRect row = table->GetRowRect(table->Item(1));
  QCOMPARE(custNo->rect(), QRect(scene.area->viewport()->mapToGlobal(row.topLeft()), row.size()));
  const QPoint middle = custNo->rect().center();
  QCOMPARE(area->childAt(middle.x(), middle.y()), orders);
  QCOMPARE(orders->childAt(middle.x(), middle.y()), custNo);
}

void AccessibilityTest::fieldsFollowTheirCheckMarks() {
  A11yScene scene;
  scene.Read(kLinked);
  QAccessibleInterface* customer = ChildNamed(scene.Area(), "Table customer, 3 fields");
  QVERIFY(customer);
  QCOMPARE(ChildNames(customer),
           (QStringList{"Field CustNo, not selected", "Field Company, selected",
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
  QTest::newRow("another comparison") << "INNER JOIN orders ON (customer.CustNo < orders.CustNo)"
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

void AccessibilityTest::keyboardFocusIsTheCurrentObject() {
  A11yScene scene;
  scene.Read(kLinked);
  scene.area->setFocus();
  QVERIFY(scene.area->hasFocus());
  QAccessibleInterface* area = scene.Area();
  // What an assistive client reads when the keyboard moves: the focus child after each key.
  const std::pair<int, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Tab, Qt::NoModifier},
                                                        {Qt::Key_Down, Qt::NoModifier},
                                                        {Qt::Key_Down, Qt::NoModifier},
                                                        {Qt::Key_Space, Qt::NoModifier},
                                                        {Qt::Key_Down, Qt::ControlModifier}};
  QStringList heard;
  for (const auto& [key, modifiers] : keys) {
    QTest::keyClick(scene.area, Qt::Key(key), modifiers);
    QAccessibleInterface* focus = area->focusChild();
    QVERIFY(focus);
    QVERIFY(focus->state().focused);
    heard << focus->text(QAccessible::Name);
  }
  QCOMPARE(heard, (QStringList{"Table customer, 3 fields", "Field CustNo, not selected",
                               "Field Company, selected", "Field Company, not selected",
                               "Link customer.CustNo to orders.CustNo, left outer join"}));
  // Tab from the link: the back-most table, which has no current row yet.
  QTest::keyClick(scene.area, Qt::Key_Tab);
  QCOMPARE(area->focusChild(), ChildNamed(area, "Table orders, 9 fields"));
}

void AccessibilityTest::conditionRowsAndGridsShowTheirTexts() {
  A11yScene scene;
  scene.Read(kLinked);
  // The condition rows, as the page shows them.
  scene.designer.PageCtrl()->setCurrentIndex(0);
  QAccessibleInterface* where = QAccessible::queryAccessibleInterface(scene.designer.WhereEditor());
  QCOMPARE(where->text(QAccessible::Name), QString("Criterions"));
  QCOMPARE(ChildNames(where),
           (QStringList{"All of following are met", "1. \"orders\".\"ItemsTotal\" > 100"}));
  QCOMPARE(where->child(1)->role(), QAccessible::ListItem);
  // The selection grid: Qt's table view gives the headers and the cells.
  scene.designer.PageCtrl()->setCurrentIndex(1);
  const QStringList grid =
      AllNames(QAccessible::queryAccessibleInterface(scene.designer.SelectPanel()->Grid()));
  for (const char* text : {"Name of output field", "Source field name", "Company",
                           "customer.Company", "orders.ItemsTotal"})
    QVERIFY2(grid.contains(text), qPrintable(grid.join(" | ")));
  // The sorting lists.
  scene.designer.PageCtrl()->setCurrentIndex(3);
  // A tree view lays its rows out once events run, as they do before anyone reads the page.
  QCoreApplication::processEvents();
  const QStringList sorted =
      AllNames(QAccessible::queryAccessibleInterface(scene.designer.OrderPanel()->SortedList()));
  QVERIFY2(sorted.contains("customer.Company") && sorted.contains("Ascending"),
           qPrintable(sorted.join(" | ")));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
