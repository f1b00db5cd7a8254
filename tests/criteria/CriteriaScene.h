// A designer on screen with two tables, for driving its criteria editors with real mouse and key
// events; message boxes are answered by script.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QStyleHints>
#include <QTabWidget>
#include <QtTest>

#include "DVCriterionEditors.h"
#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVSQLDravel.h"
#include "DVCriterionPanel.h"
#include "ScriptedDialogs.h"

namespace dravel::test {

// The two tables a scene puts on the diagram: a customer table and an order table, each with
// its fields in the same roles (key, name or customer key, city or amount, text).
struct ShopTables {
  QString customers = "customers";
  TDVFieldList customerFields = {{"Id", ftInteger}, {"Name", ftString}, {"City", ftString}};
  QString orders = "orders";
  TDVFieldList orderFields = {
      {"Id", ftInteger}, {"CustomerId", ftInteger}, {"Total", ftFloat}, {"Note", ftString}};
};

class Scene {
 public:
  explicit Scene(int page = 0, QSize size = QSize(900, 700), const ShopTables& shop = ShopTables())
      : tables(shop) {
    auto dialogs = std::make_unique<ScriptedDialogs>(&log);
    answers = dialogs.get();
    designer.SetDialogs(std::move(dialogs));
    designer.resize(size);
    designer.OnGetTableFields = [shop](TCustomDravel*, const QString& name, TDVFieldList& fields) {
      if (name == shop.customers)
        fields = shop.customerFields;
      else if (name == shop.orders)
        fields = shop.orderFields;
      else
        return false;
      return true;
    };
    designer.show();
    QApplication::setActiveWindow(&designer);
    QVERIFY(QTest::qWaitForWindowActive(&designer));
    customers = designer.TableList()->Add(shop.customers, shop.customerFields);
    orders = designer.TableList()->Add(shop.orders, shop.orderFields);
    ShowPage(page);
  }

  void ShowPage(int page) {
    designer.PageCtrl()->setCurrentIndex(page);
    panel = page == 2 ? static_cast<TDVCriterionPanel*>(designer.HavingEditor())
                      : static_cast<TDVCriterionPanel*>(designer.WhereEditor());
    surface = panel->viewport();
    panel->setFocus();
    QApplication::processEvents();
  }

  TDVCriterionRow* Root() const { return panel->RootRow(); }
  // The row of an outline number such as "2.1." ("" for the root row).
  TDVCriterionRow* Row(const QString& number) const {
    TDVCriterionRow* row = Root();
    if (number.isEmpty()) return row;
    for (const QString& part : number.split('.', Qt::SkipEmptyParts))
      row = row->Rows().Items(part.toInt() - 1);
    return row;
  }
  TDVControl* Button(const QString& number, int index) const { return Row(number)->Button(index); }
  QPoint At(const TDVControl* button) const {
    return QPoint(button->Left - panel->horizontalScrollBar()->value() + 3,
                  button->Row()->RowTop() - panel->verticalScrollBar()->value() + 10);
  }
  // The platform drops a move to where the cursor already is, so the cursor first steps aside.
  void Hover(QPoint p) {
    QTest::mouseMove(surface, p + QPoint(1, 1));
    QTest::mouseMove(surface, p);
  }
  void Click(const TDVControl* button) {
    const QPoint p = At(button);
    Hover(p);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, p);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(panel, Qt::Key(key), modifiers);
  }
  // Clicks the menu item with the given text in an open popup menu.
  static void Choose(QMenu* menu, const QString& text) {
    QVERIFY(menu->isVisible());
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == text) chosen = action;
    QVERIFY2(chosen, qPrintable(text));
    const QPoint p = menu->actionGeometry(chosen).center();
    QTest::mouseMove(menu, p);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, p);
    QTRY_VERIFY(!menu->isVisible());
  }
  // Types into the in-place editor of a field or value button and commits with Enter.
  void Edit(const TDVControl* button, const QString& text) {
    Click(button);
    QVERIFY(panel->Editor()->isVisible());
    QTest::keyClicks(panel->Editor(), text);
    QTest::keyClick(panel->Editor(), Qt::Key_Return);
    QVERIFY(!panel->Editor()->isVisible());
  }
  // Opens the field list from the editor with Shift+Enter and inserts table.field with Enter.
  void InsertField(const QString& table, const QString& field) {
    QTest::keyClick(panel->Editor(), Qt::Key_Return, Qt::ShiftModifier);
    TDVTreeViewEx* list = panel->FieldList();
    QVERIFY(list->isVisible());
    const auto tables = list->findItems(table, Qt::MatchExactly);
    QVERIFY2(!tables.isEmpty(), qPrintable(table));
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < tables[0]->childCount(); ++i)
      if (tables[0]->child(i)->text(0) == field) node = tables[0]->child(i);
    QVERIFY2(node, qPrintable(field));
    list->setCurrentItem(node);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
  }
  // A field drag of the work area from a diagram table's row, as the work area starts it.
  std::unique_ptr<QMimeData> FieldDrag(TDVTable* table, int row) {
    designer.WorkArea()->SelectedObject = table;
    table->CurrentItem = table->Item(row);
    return std::unique_ptr<QMimeData>(designer.WorkArea()->CreateFieldMimeData());
  }
  bool DragOver(QMimeData* data, QPoint at) {
    QDragEnterEvent enter(at, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(at, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    return move.isAccepted();
  }
  void Drop(QMimeData* data, QPoint at) {
    QDropEvent drop(at, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &drop);
  }
  QString Sql() const { return designer.GetSQL(); }

  QStringList log;
  ScriptedDialogs* answers = nullptr;
  TSQLDravel designer;
  ShopTables tables;
  TDVTable* customers = nullptr;
  TDVTable* orders = nullptr;
  TDVCriterionPanel* panel = nullptr;
  QWidget* surface = nullptr;
};

inline QStringList Captions(const TDVCriterionRow* row) {
  QStringList list;
  for (int i = 0; i < row->ButtonCount(); ++i)
    list << (row->Button(i)->IsHidden() ? QString("-")
                                        : QString::fromStdString(row->Button(i)->Caption));
  return list;
}

// Every visible row's captions, top to bottom.
inline QList<QStringList> AllCaptions(TDVCriterionPanel* panel) {
  QList<QStringList> rows;
  ForEachVisibleRow(panel->Rows(), [&](const TDVCriterionRow* row) {
    QStringList captions = Captions(row);
    if (row->IsGroup()) captions = captions.mid(0, 2);
    rows << captions;
  });
  return rows;
}

struct Condition {
  QString aggregate;  // left aggregate, HAVING only
  QString table;
  QString field;
  QString op;
  QStringList values;      // typed; a value "@table.field" is taken from the field list
  QString rightAggregate;  // HAVING only
};

// Fills conditions of the editor on the scene's page as a user does: row menu, the field list,
// the aggregate and operator menus and the in-place editor.
class Builder {
 public:
  explicit Builder(Scene& scene) : scene_(scene) {}

  void RowMenu(const QString& number, const QString& item) {
    scene_.Click(scene_.Button(number, 0));
    QTRY_VERIFY(scene_.panel->RowMenu()->isVisible());
    Scene::Choose(scene_.panel->RowMenu(), item);
  }
  void Menu(const QString& number, int index, QMenu* menu, const QString& item) {
    scene_.Click(scene_.Button(number, index));
    QTRY_VERIFY(menu->isVisible());
    Scene::Choose(menu, item);
  }
  void FieldFromList(const TDVControl* button, const QString& table, const QString& field) {
    scene_.Click(button);
    QVERIFY(scene_.panel->Editor()->isVisible());
    scene_.InsertField(table, field);
    QTest::keyClick(scene_.panel->Editor(), Qt::Key_Return);
  }
  void Fill(const QString& number, const Condition& c) {
    TDVCriterionPanel* panel = scene_.panel;
    FieldFromList(scene_.Button(number, 2), c.table, c.field);
    if (!c.aggregate.isEmpty()) Menu(number, 1, panel->AggregateMenu(), c.aggregate);
    if (c.op != "=") Menu(number, 3, panel->OperatorMenu(), c.op);
    if (!c.rightAggregate.isEmpty()) Menu(number, 4, panel->AggregateMenu(), c.rightAggregate);
    for (int i = 0; i < c.values.size(); ++i) {
      const QString& value = c.values[i];
      if (value.startsWith('@')) {
        const QStringList parts = value.mid(1).split('.');
        FieldFromList(scene_.Button(number, 5 + i), parts[0], parts[1]);
      } else {
        scene_.Edit(scene_.Button(number, 5 + i), value);
      }
    }
  }

 private:
  Scene& scene_;
};

inline const QString kBlank = QString(9, ' ');

}  // namespace dravel::test
