// A whole query built in the main window with the keyboard alone: tables added from the table
// list with Enter, linked with "Link to...", a link made an outer join in its properties, fields
// ticked with Space, an aggregate chosen in the selection grid, a condition written in the
// criteria editor and a sort order picked on the sorting page.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "DVCriterionEditors.h"
#include "DVCriterionPanel.h"
#include "DVLink.h"
#include "DVLinkProp.h"
#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using namespace dravel::demo::testing;

namespace {

// The keys a user presses, each on the widget that has the focus.
class Keyboard {
 public:
  explicit Keyboard(Scene& scene) : scene_(scene), w_(*scene.window) {}

  // The widget of the window that has the keyboard's focus (a dialog that was open may have
  // left the window inactive on the offscreen platform, which keeps no active window by itself).
  QWidget* Focus() const { return w_.focusWidget(); }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = Focus();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    Scene::Settle();
  }
  void Type(const QString& text) {
    QWidget* focus = Focus();
    QVERIFY(focus);
    QTest::keyClicks(focus, text);
    Scene::Settle();
  }
  // The table list finds a table by its first letters, and Enter adds it.
  void AddTable(const QString& name) {
    w_.lvTables->setFocus();
    // Letters typed after a pause start a new search.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    Type(name);
    QCOMPARE(w_.lvTables->currentItem()->text(0), name);
    Press(Qt::Key_Return);
    QVERIFY2(scene_.Table(name), qPrintable(name));
  }
  // Tab through the diagram's tables until `alias` is selected, then Home and Down to `field`.
  void GoToField(const QString& alias, const QString& field) {
    scene_.area->setFocus();
    for (int i = 0; i < 4 && Selected() != scene_.Table(alias); ++i) Press(Qt::Key_Tab);
    QCOMPARE(Selected(), scene_.Table(alias));
    Press(Qt::Key_Home);
    for (int i = 0; i < 12 && Current() != field; ++i) Press(Qt::Key_Down);
    QCOMPARE(Current(), field);
  }
  TDVTable* Selected() const { return dynamic_cast<TDVTable*>(scene_.area->SelectedObject); }
  QString Current() const {
    const TDVTable* table = Selected();
    return table && table->CurrentItem ? table->CurrentItem->Caption : QString();
  }
  // Moves to a page of the designer with the arrow keys of its tab bar.
  void Page(int index) {
    QTabBar* bar = w_.Dravel->PageCtrl()->tabBar();
    bar->setFocus();
    for (int i = 0; i < 4 && bar->currentIndex() < index; ++i) Press(Qt::Key_Right);
    for (int i = 0; i < 4 && bar->currentIndex() > index; ++i) Press(Qt::Key_Left);
    QCOMPARE(w_.Dravel->PageCtrl()->currentIndex(), index);
  }
  // Picks the item of an open popup menu with Down and Enter.
  void ChooseInMenu(QMenu* menu, const QString& text) {
    QTRY_VERIFY(menu->isVisible());
    int steps = 0;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || !action->isVisible()) continue;
      ++steps;
      if (action->text() == text) break;
    }
    for (int i = 0; i < steps; ++i) QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->text(), text);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    Scene::Settle();
  }

 private:
  Scene& scene_;
  TfmMain& w_;
};

}  // namespace

class KeyboardBuildTest : public QObject {
  Q_OBJECT
 private slots:
  void threeLinkedTablesWithAggregateConditionAndSortingByKeys();
};

void KeyboardBuildTest::threeLinkedTablesWithAggregateConditionAndSortingByKeys() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  // The links are to come from the "Link to..." command, not from the foreign keys.
  w.SetForeignKeyLinks(false);
  Keyboard keys(scene);

  keys.AddTable("customer");
  keys.AddTable("orders");
  keys.AddTable("items");
  QCOMPARE(scene.area->Tables().size(), size_t(3));
  QCOMPARE(scene.area->Links().size(), size_t(0));

  // customer.CustNo to orders.CustNo, then orders.OrderNo to items.OrderNo.
  keys.GoToField("customer", "CustNo");
  scene.dialogs->LinkChoice = "orders.CustNo";
  keys.Press(Qt::Key_L, Qt::ControlModifier);
  QCOMPARE(scene.dialogs->LinkFields, QStringList{"customer.CustNo"});
  QCOMPARE(scene.dialogs->LinkOffers.first(), QString("orders.CustNo"));
  keys.GoToField("orders", "OrderNo");
  scene.dialogs->LinkChoice = "items.OrderNo";
  keys.Press(Qt::Key_L, Qt::ControlModifier);
  QCOMPARE(scene.area->Links().size(), size_t(2));

  // The first link becomes a left outer join in its properties: Ctrl+Down to it, Enter opens
  // them, Space ticks "Include all from customer", Enter closes with OK.
  keys.Press(Qt::Key_Down, Qt::ControlModifier);
  QCOMPARE(static_cast<TDVLink*>(scene.area->SelectedObject)->Item1->QualifiedName(),
           QString("customer.CustNo"));
  bool answered = false;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<TfmLinkProp*>(modal);
    // Whatever else opened must not wait for a person.
    if (!dialog && modal) modal->close();
    QVERIFY(dialog);
    dialog->chLeftOuter->setFocus();
    QTest::keyClick(dialog->chLeftOuter, Qt::Key_Space);
    QTest::keyClick(dialog->chLeftOuter, Qt::Key_Return);
    answered = true;
  });
  keys.Press(Qt::Key_Return);
  QVERIFY(answered);

  // Ticks: customer.Company, items.Qty.
  keys.GoToField("customer", "Company");
  keys.Press(Qt::Key_Space);
  keys.GoToField("items", "Qty");
  keys.Press(Qt::Key_Space);

  // Selection: the aggregate of the second row becomes SUM.
  keys.Page(1);
  TDVSelectGrid* grid = w.Dravel->SelectPanel()->Grid();
  grid->setFocus();
  keys.Press(Qt::Key_Home, Qt::ControlModifier);
  keys.Press(Qt::Key_Down);
  keys.Press(Qt::Key_Right);
  keys.Press(Qt::Key_Return);
  QVERIFY(grid->ComboEditor()->isVisible());
  QCOMPARE(keys.Focus(), static_cast<QWidget*>(grid->ComboEditor()));
  keys.Type("SUM");
  keys.Press(Qt::Key_Return);
  QVERIFY(!grid->ComboEditor()->isVisible());

  // Criterions: Insert adds a condition under the first row; Down goes to its field, Enter
  // opens the editor; then the operator from its menu and the value.
  keys.Page(0);
  TDVCriterionPanel* where = w.Dravel->WhereEditor();
  where->setFocus();
  keys.Press(Qt::Key_Insert);
  keys.Press(Qt::Key_Down);
  keys.Press(Qt::Key_Return);
  QVERIFY(where->Editor()->isVisible());
  keys.Type("customer.Country");
  keys.Press(Qt::Key_Return);
  keys.Press(Qt::Key_Right);
  keys.Press(Qt::Key_Return);
  keys.ChooseInMenu(where->OperatorMenu(), "<>");
  keys.Press(Qt::Key_Right);
  keys.Press(Qt::Key_Return);
  QVERIFY(where->Editor()->isVisible());
  keys.Type("'US'");
  keys.Press(Qt::Key_Return);

  // Sorting: the company, then the sum, which Space turns to descending.
  keys.Page(3);
  TDVOrderPanel* order = w.Dravel->OrderPanel();
  order->AvailableList()->setFocus();
  keys.Press(Qt::Key_Home);
  for (int i = 0; i < 40 && order->AvailableList()->currentItem()->text() != "customer.Company";
       ++i)
    keys.Press(Qt::Key_Down);
  QCOMPARE(order->AvailableList()->currentItem()->text(), QString("customer.Company"));
  keys.Press(Qt::Key_Return);
  order->SortedList()->setFocus();
  keys.Press(Qt::Key_Home);
  keys.Press(Qt::Key_Space);

  // Names of the diagram are quoted, as the designer does by default; the typed condition
  // stays as typed.
  QCOMPARE(
      w.Dravel->GetSQL(),
      QString(
          "SELECT \r\n"
          "  \"customer\".\"Company\",\r\n"
          "  SUM(\"items\".\"Qty\") AS FIELD_1\r\n"
          "FROM\r\n"
          "  \"customer\" \r\n"
          "  LEFT OUTER JOIN \"orders\" ON (\"customer\".\"CustNo\" = \"orders\".\"CustNo\") \r\n"
          "  INNER JOIN \"items\" ON (\"orders\".\"OrderNo\" = \"items\".\"OrderNo\")\r\n"
          "WHERE\r\n"
          "  (customer.Country <> 'US')\r\n"
          "GROUP BY\r\n"
          "  \"customer\".\"Company\"\r\n"
          "ORDER BY\r\n"
          "  \"customer\".\"Company\" DESC\r\n"));
  // The statement runs on the sample database.
  w.Pages->setCurrentWidget(w.tsSQL);
  QTest::keyClick(&w, Qt::Key_F9);
  QVERIFY(scene.ResultRows() > 0);
}

int RunKeyboardBuildTests(int argc, char** argv) {
  KeyboardBuildTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "keyboard_build_test.moc"
