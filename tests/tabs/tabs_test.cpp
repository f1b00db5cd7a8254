// The Selection and Sorting pages inside the designer: every edit reaches the one model, the
// diagram's check marks and the generated statement at once, and a page that shows is reloaded.
#include <QSignalSpy>
#include <functional>
#include <utility>
#include <vector>

#include "TabsScene.h"

using namespace dravel;
using namespace dravel::test;

namespace {

// customers.Name and orders.Total ticked on the diagram, shown on the Selection page.
void TickNameAndTotal(TabsScene& scene) {
  scene.customers->Item(1)->SetChecked(true);
  scene.orders->Item(2)->SetChecked(true);
  QCOMPARE(scene.Rows(), (QStringList{"Name||customers.Name", "Total||orders.Total", "||"}));
}

}  // namespace

class TabsTest : public QObject {
  Q_OBJECT

 private slots:
  void panelsFillPagesOneAndThree();
  void aggregateTogglesTheDiagramRow();
  void droppedFieldsAddAndReplaceColumns();
  void deletingARowRemovesTheColumn();
  void outputNameEditWritesAnAlias();
  void distinctBoxFollowsAndSetsTheModel();
  void sortingCommandsRewriteOrderBy_data();
  void sortingCommandsRewriteOrderBy();
  void sortingDragsRewriteOrderBy();
  void sortingCandidatesFollowTheDiagram();
  void sortingKeepsOutputNames();
  void renamedAliasReachesEveryTab_data();
  void renamedAliasReachesEveryTab();
  void shownPageIsReloaded();
  void shownPageIsReloadedOncePerStep();
  void clearEmptiesEveryTab();
};

void TabsTest::panelsFillPagesOneAndThree() {
  TabsScene scene;
  TSQLDravel& designer = scene.designer;
  QCOMPARE(designer.SelectPanel()->parentWidget(), designer.PageCtrl()->widget(1));
  QCOMPARE(designer.OrderPanel()->parentWidget(), designer.PageCtrl()->widget(3));
  QCOMPARE(designer.SelectPanel()->Parser(), &designer.Parser());
  QCOMPARE(designer.OrderPanel()->Parser(), &designer.Parser());
  QCOMPARE(designer.SelectPanel()->geometry(), designer.PageCtrl()->widget(1)->rect());
  scene.ClickTab(3);
  QTRY_COMPARE(designer.OrderPanel()->geometry(), designer.PageCtrl()->widget(3)->rect());
  // The grid's questions go through the designer's dialogs.
  QCOMPARE(&scene.grid->Dialogs(), &designer.Dialogs());
  // In design mode there are no panels.
  TSQLDravel frame(nullptr, true);
  QCOMPARE(frame.SelectPanel(), nullptr);
  QCOMPARE(frame.OrderPanel(), nullptr);
  frame.ClearTabs();
  frame.RefreshActiveTab();
  frame.LoadSelectionAndSorting();
}

void TabsTest::aggregateTogglesTheDiagramRow() {
  TabsScene scene;
  TickNameAndTotal(scene);
  TDVListItem* total = scene.orders->Item(2);
  scene.ChooseInCell(1, 2, "SUM");
  QVERIFY(!total->Checked);
  QCOMPARE(scene.Clause("SELECT"),
           QString("SELECT \"customers\".\"Name\", SUM(\"orders\".\"Total\") "
                   "AS FIELD_1"));
  QCOMPARE(scene.Clause("GROUP BY"), QString("GROUP BY \"customers\".\"Name\""));
  // The grid shows the name the model gave the column.
  QCOMPARE(scene.Rows()[1], QString("FIELD_1|SUM|orders.Total"));
  // Another aggregate replaces it; the empty one makes the plain column again.
  scene.ChooseInCell(1, 2, "MAX");
  QVERIFY(!total->Checked);
  QCOMPARE(scene.Clause("SELECT"),
           QString("SELECT \"customers\".\"Name\", MAX(\"orders\".\"Total\") "
                   "AS FIELD_1"));
  scene.ChooseInCell(1, 2, "");
  QVERIFY(total->Checked);
  QCOMPARE(scene.Clause("SELECT"),
           QString("SELECT \"customers\".\"Name\", \"orders\".\"Total\" AS FIELD_1"));
  QCOMPARE(scene.Clause("GROUP BY"), QString());
  // The check marks changed without the diagram's own notification: the model kept one column
  // per row.
  QCOMPARE(scene.designer.Parser().TableDefs().FieldCount(), 2);
  QVERIFY(scene.log.isEmpty());
}

void TabsTest::droppedFieldsAddAndReplaceColumns() {
  TabsScene scene;
  TickNameAndTotal(scene);
  // Below the last row: a new column, and its diagram row ticked.
  QVERIFY(scene.DropOnGrid(scene.customers, 2, scene.BelowRows()));
  QVERIFY(scene.customers->Item(2)->Checked);
  QCOMPARE(scene.Rows(), (QStringList{"Name||customers.Name", "Total||orders.Total",
                                      "City||customers.City", "||"}));
  QCOMPARE(scene.Clause("SELECT"), QString("SELECT \"customers\".\"Name\", \"orders\".\"Total\", "
                                           "\"customers\".\"City\""));
  // On a data row of another table: that row's column gives way to the dropped field, which
  // joins the select list at its end.
  QVERIFY(scene.DropOnGrid(scene.orders, 3, scene.Cell(2, 1)));
  QVERIFY(!scene.customers->Item(1)->Checked);
  QVERIFY(scene.orders->Item(3)->Checked);
  QCOMPARE(scene.Rows()[0], QString("Note||orders.Note"));
  QCOMPARE(scene.Clause("SELECT"), QString("SELECT \"orders\".\"Total\", \"customers\".\"City\", "
                                           "\"orders\".\"Note\""));
  // Choosing another field of the same table in the Source cell replaces the column too.
  scene.ChooseInCell(2, 2, "orders.Id");
  QVERIFY(!scene.orders->Item(2)->Checked);
  QVERIFY(scene.orders->Item(0)->Checked);
  QCOMPARE(scene.Clause("SELECT"), QString("SELECT \"orders\".\"Id\", \"customers\".\"City\", "
                                           "\"orders\".\"Note\""));
  // A Source that names no diagram field changes the grid only.
  scene.ChooseInCell(2, 4, "nowhere.X");
  QCOMPARE(scene.Rows().size(), 5);
  QCOMPARE(scene.designer.Parser().TableDefs().FieldCount(), 3);
}

void TabsTest::deletingARowRemovesTheColumn() {
  TabsScene scene;
  TickNameAndTotal(scene);
  scene.ChooseInCell(1, 2, "COUNT");
  scene.grid->setFocus();
  scene.grid->SetCurrentCell(0, 2);
  scene.answers->Answer = true;
  QTest::keyClick(scene.grid, Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(scene.log,
           QStringList{"ask: Confirmation: Are you sure you want to delete current row?"});
  QCOMPARE(scene.Rows(), (QStringList{"Name||customers.Name", "||"}));
  QCOMPARE(scene.Clause("SELECT"), QString("SELECT \"customers\".\"Name\""));
  QCOMPARE(scene.Clause("GROUP BY"), QString());
  QVERIFY(!scene.orders->Item(2)->Checked);
  // The menu deletes without asking; the empty row stays.
  scene.grid->SetCurrentCell(0, 1);
  QVERIFY(scene.grid->DeleteCurrentRow());
  QVERIFY(!scene.customers->Item(1)->Checked);
  QCOMPARE(scene.designer.Parser().TableDefs().FieldCount(), 0);
  QVERIFY(!scene.grid->DeleteCurrentRow());
  QCOMPARE(scene.log.last(), QString("error: Can't delete last row!"));
}

void TabsTest::outputNameEditWritesAnAlias() {
  TabsScene scene;
  TickNameAndTotal(scene);
  scene.EditName(2, "Amount");
  QCOMPARE(scene.Clause("SELECT"),
           QString("SELECT \"customers\".\"Name\", \"orders\".\"Total\" AS Amount"));
  QCOMPARE(scene.Rows()[1], QString("Amount||orders.Total"));
  // The column keeps its name through an aggregate chosen later.
  scene.ChooseInCell(1, 2, "AVG");
  QCOMPARE(scene.Clause("SELECT"),
           QString("SELECT \"customers\".\"Name\", AVG(\"orders\".\"Total\") AS Amount"));
  QCOMPARE(scene.Rows()[1], QString("Amount|AVG|orders.Total"));
}

void TabsTest::distinctBoxFollowsAndSetsTheModel() {
  TabsScene scene;
  TickNameAndTotal(scene);
  QCheckBox* box = scene.designer.SelectPanel()->DistinctBox();
  QVERIFY(!box->isChecked());
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  QVERIFY(box->isChecked());
  QVERIFY(scene.Sql().startsWith("SELECT DISTINCT"));
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  QVERIFY(!scene.Sql().startsWith("SELECT DISTINCT"));
  // A statement read in sets the box.
  scene.Read("SELECT DISTINCT customers.City FROM customers");
  QVERIFY(box->isChecked());
  scene.Read("SELECT customers.City FROM customers");
  QVERIFY(!box->isChecked());
}

// The sorting page starts from ORDER BY customers.Name, orders.Total DESC; a command is applied
// to the field given, and the ORDER BY clause and the lists are read afterwards.
void TabsTest::sortingCommandsRewriteOrderBy_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("orderBy");
  QTest::addColumn<QStringList>("sorted");
  const QString start = "ORDER BY \"customers\".\"Name\", \"orders\".\"Total\" DESC";
  QTest::newRow("add") << "add"
                       << "orders.Id" << start + ", \"orders\".\"Id\""
                       << QStringList{"customers.Name Ascending", "orders.Total Descending",
                                      "orders.Id Ascending"};
  QTest::newRow("remove") << "remove"
                          << "customers.Name"
                          << "ORDER BY \"orders\".\"Total\" DESC"
                          << QStringList{"orders.Total Descending"};
  QTest::newRow("remove all") << "remove all"
                              << ""
                              << "" << QStringList{};
  QTest::newRow("up") << "up"
                      << "orders.Total"
                      << "ORDER BY \"orders\".\"Total\" DESC, \"customers\".\"Name\""
                      << QStringList{"orders.Total Descending", "customers.Name Ascending"};
  QTest::newRow("down") << "down"
                        << "customers.Name"
                        << "ORDER BY \"orders\".\"Total\" DESC, \"customers\".\"Name\""
                        << QStringList{"orders.Total Descending", "customers.Name Ascending"};
  QTest::newRow("Z..A") << "toggle"
                        << "customers.Name"
                        << "ORDER BY \"customers\".\"Name\" DESC, \"orders\".\"Total\" DESC"
                        << QStringList{"customers.Name Descending", "orders.Total Descending"};
  QTest::newRow("A..Z") << "toggle"
                        << "orders.Total"
                        << "ORDER BY \"customers\".\"Name\", \"orders\".\"Total\""
                        << QStringList{"customers.Name Ascending", "orders.Total Ascending"};
}

void TabsTest::sortingCommandsRewriteOrderBy() {
  QFETCH(QString, command);
  QFETCH(QString, field);
  QFETCH(QString, orderBy);
  QFETCH(QStringList, sorted);
  TabsScene scene;
  scene.Read(
      "SELECT customers.Name, orders.Total FROM customers INNER JOIN orders ON customers.Id = "
      "orders.CustomerId ORDER BY customers.Name, orders.Total DESC");
  scene.ClickTab(3);
  QCOMPARE(scene.Sorted(), (QStringList{"customers.Name Ascending", "orders.Total Descending"}));
  TDVOrderPanel* order = scene.order;
  if (command == "add") {
    scene.SelectAvailable(field);
    TabsScene::Press(order->AddButton());
  } else if (command == "remove all") {
    TabsScene::Press(order->RemoveAllButton());
  } else {
    scene.SelectSorted(field);
    QAbstractButton* button = command == "remove"
                                  ? static_cast<QAbstractButton*>(order->RemoveButton())
                              : command == "up"   ? order->UpButton()
                              : command == "down" ? order->DownButton()
                                                  : order->OrderButton();
    TabsScene::Press(button);
  }
  QCOMPARE(scene.Clause("ORDER BY"), orderBy);
  QCOMPARE(scene.Sorted(), sorted);
  QCOMPARE(scene.Available().size() + scene.Sorted().size(), 7);
}

void TabsTest::sortingDragsRewriteOrderBy() {
  TabsScene scene;
  scene.ClickTab(3);
  TDVOrderPanel* order = scene.order;
  // Add all, then the whole list back.
  TabsScene::Press(order->AddAllButton());
  QCOMPARE(scene.Sorted().size(), 7);
  QVERIFY(
      scene.Clause("ORDER BY").startsWith("ORDER BY \"orders\".\"Id\", \"orders\".\"CustomerId\""));
  TabsScene::Press(order->RemoveAllButton());
  QCOMPARE(scene.Clause("ORDER BY"), QString());
  // A field dragged across is sorted ascending, dragged back it leaves the ORDER BY list.
  scene.SelectAvailable("customers.City");
  QListWidget* available = order->AvailableList();
  std::unique_ptr<QMimeData> drag(
      available->model()->mimeData(available->selectionModel()->selectedIndexes()));
  QTreeWidget* sorted = order->SortedList();
  QVERIFY(::Drop(sorted->viewport(), QPoint(20, 20), drag.get()));
  QCOMPARE(scene.Clause("ORDER BY"), QString("ORDER BY \"customers\".\"City\""));
  scene.SelectSorted("customers.City");
  drag.reset(sorted->model()->mimeData(sorted->selectionModel()->selectedIndexes()));
  QVERIFY(!::Drop(sorted->viewport(), QPoint(20, 20), drag.get()));
  QVERIFY(::Drop(available->viewport(), QPoint(20, 20), drag.get()));
  QCOMPARE(scene.Clause("ORDER BY"), QString());
  QCOMPARE(scene.Available().last(), QString("customers.City"));
}

void TabsTest::sortingCandidatesFollowTheDiagram() {
  TabsScene scene(3);
  // Every field of every table, the front-most table first.
  QCOMPARE(scene.Available(),
           (QStringList{"orders.Id", "orders.CustomerId", "orders.Total", "orders.Note",
                        "customers.Id", "customers.Name", "customers.City"}));
  scene.SelectAvailable("orders.Total");
  TabsScene::Press(scene.order->AddButton());
  // A closed table's fields leave both lists; the sorted one stays in the model until the next
  // command on the page rewrites the ORDER BY list.
  scene.orders->CloseTable();
  QCOMPARE(scene.Available(), (QStringList{"customers.Id", "customers.Name", "customers.City"}));
  QVERIFY(scene.Sorted().isEmpty());
  scene.SelectAvailable("customers.Name");
  TabsScene::Press(scene.order->AddButton());
  QCOMPARE(scene.Clause("ORDER BY"), QString("ORDER BY \"customers\".\"Name\""));
}

// An output name in ORDER BY is listed on the Sorting page in its place, and flipping the
// direction of the field after it keeps it.
void TabsTest::sortingKeepsOutputNames() {
  ShopTables shop;
  shop.customers = "customer";
  shop.customerFields = {{"CustNo", ftInteger}, {"Company", ftString}};
  shop.orders = "orders";
  shop.orderFields = {{"OrderNo", ftInteger}, {"CustNo", ftInteger}, {"ItemsTotal", ftFloat}};
  TabsScene scene(0, shop);
  scene.Read(
      "SELECT c.Company, SUM(o.ItemsTotal) AS Total FROM customer c INNER JOIN orders o ON "
      "c.CustNo = o.CustNo GROUP BY c.Company ORDER BY Total DESC, c.Company");
  scene.ClickTab(3);
  QCOMPARE(scene.Sorted(), (QStringList{"Total Descending", "c.Company Ascending"}));
  scene.SelectSorted("c.Company");
  TabsScene::Press(scene.order->OrderButton());
  QCOMPARE(scene.Clause("ORDER BY"), QString("ORDER BY \"Total\" DESC, \"c\".\"Company\" DESC"));
  QCOMPARE(scene.Sorted(), (QStringList{"Total Descending", "c.Company Descending"}));
  SaveScreenshot(&scene.designer, "designer-sorting-output-name");
}

void TabsTest::renamedAliasReachesEveryTab_data() {
  QTest::addColumn<bool>("quote");
  QTest::addColumn<int>("page");
  QTest::newRow("quoted, on Selection") << true << 1;
  QTest::newRow("plain, on Criterions") << false << 0;
  QTest::newRow("quoted, on Grouping criterions") << true << 2;
  QTest::newRow("plain, on Sorting") << false << 3;
}

void TabsTest::renamedAliasReachesEveryTab() {
  QFETCH(bool, quote);
  QFETCH(int, page);
  TabsScene scene(page);
  scene.designer.setQuoteIdentifiers(quote);
  scene.Read(
      "SELECT o.CustomerId, SUM(o.Total) AS Amount FROM orders o WHERE o.Note IS NULL "
      "GROUP BY o.CustomerId HAVING SUM(o.Total) > o.CustomerId ORDER BY o.CustomerId DESC");
  QVERIFY(scene.designer.Parser().Success());
  TDVTable* orders = scene.designer.TableList()->FindByAlias("o");
  scene.Rename(orders, "ord");
  QCOMPARE(orders->Alias(), QString("ord"));

  const QString sql = scene.Sql().simplified();
  QVERIFY2(!sql.contains("o.") && !sql.contains("\"o\""), qPrintable(sql));
  const QString ord = quote ? "\"ord\".\"%1\"" : "ord.%1";
  for (const QString& expected :
       {ord.arg("Note") + " IS NULL", "SUM(" + ord.arg("Total") + ") > " + ord.arg("CustomerId"),
        "ORDER BY " + ord.arg("CustomerId") + " DESC"})
    QVERIFY2(sql.contains(expected), qPrintable(sql + " lacks " + expected));

  // Every page shows the new alias.
  scene.ClickTab(1);
  QCOMPARE(scene.Rows(), (QStringList{"CustomerId||ord.CustomerId", "Amount|SUM|ord.Total", "||"}));
  scene.ClickTab(0);
  QCOMPARE(AllCaptions(scene.panel).last()[2], ord.arg("Note"));
  scene.ClickTab(2);
  QCOMPARE(AllCaptions(scene.panel).last().mid(1, 3), (QStringList{"SUM", ord.arg("Total"), ">"}));
  QCOMPARE(AllCaptions(scene.panel).last().last(), ord.arg("CustomerId"));
  scene.ClickTab(3);
  QCOMPARE(scene.Sorted(), QStringList{"ord.CustomerId Descending"});
}

void TabsTest::shownPageIsReloaded() {
  TabsScene scene(0);
  scene.Read(
      "SELECT customers.Name FROM customers WHERE customers.City = 'Rome' ORDER BY "
      "customers.Name");
  // With "Criterions" hidden, "Selection" is the page showing: a change of the diagram reloads
  // the grid and leaves the WHERE editor as it was.
  scene.designer.SetVisibleTabs(TDVVisibleTabs::FromByte(0x0E));
  QCOMPARE(scene.designer.ActivePageIndex(), 1);
  scene.designer.WhereEditor()->ClearRows();
  scene.customers->Item(2)->SetChecked(true);
  QCOMPARE(scene.Rows(), (QStringList{"Name||customers.Name", "City||customers.City", "||"}));
  QCOMPARE(scene.designer.WhereEditor()->RootRow()->Rows().Count(), 0);
  QCOMPARE(scene.grid->SourceFieldList,
           (QStringList{"customers.Id", "customers.Name", "customers.City"}));
  // Showing the page again after the model changed behind it reloads it.
  scene.ClickTab(3);
  QCOMPARE(scene.Sorted(), QStringList{"customers.Name Ascending"});
  scene.customers->Item(1)->SetChecked(false);
  QCOMPARE(scene.Rows().size(), 3);
  scene.ClickTab(1);
  QCOMPARE(scene.Rows(), (QStringList{"City||customers.City", "||"}));
  QCOMPARE(scene.designer.WhereEditor()->RootRow()->Rows().Count(), 0);
}

// A step that changes many fields at once (every field of a table checked or unchecked, a table
// with checked fields closed) reloads the page showing once, when the step is whole.
void TabsTest::shownPageIsReloadedOncePerStep() {
  TabsScene scene(1);
  scene.orders->Item(2)->SetChecked(true);
  QSignalSpy loads(scene.grid->model(), &QAbstractItemModel::rowsInserted);
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"check all", [&] { scene.customers->CheckAll(2); }},
      {"uncheck all", [&] { scene.customers->CheckAll(0); }},
      {"check all again", [&] { scene.customers->CheckAll(2); }},
      {"close a table with checked fields", [&] { scene.customers->CloseTable(); }},
  };
  for (const auto& [name, step] : steps) {
    loads.clear();
    step();
    QVERIFY2(loads.count() == 1, qPrintable(QString("%1: %2 loads").arg(name).arg(loads.count())));
  }
  QCOMPARE(scene.Rows(), (QStringList{"Total||orders.Total", "||"}));
}

void TabsTest::clearEmptiesEveryTab() {
  TabsScene scene;
  scene.Read(
      "SELECT customers.Name FROM customers WHERE customers.City = 'Rome' ORDER BY "
      "customers.Name");
  scene.designer.ClearTabs();
  QCOMPARE(scene.Rows(), QStringList{"||"});
  QVERIFY(scene.Available().isEmpty());
  QVERIFY(scene.Sorted().isEmpty());
  QCOMPARE(scene.order->OrderButton()->text(), QString("A..Z"));
  QCOMPARE(scene.designer.WhereEditor()->RootRow()->Rows().Count(), 0);
  // The model is untouched; the page showing is reloaded from it.
  scene.designer.RefreshActiveTab();
  QCOMPARE(scene.Rows(), (QStringList{"Name||customers.Name", "||"}));
}

int RunTabsTests(int argc, char** argv) {
  TabsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tabs_test.moc"
