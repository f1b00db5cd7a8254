// The criteria scene's designer (customers and orders on the diagram) with its Selection and
// Sorting pages at hand: the grid's editors, field drops and the sorting panel's lists.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "../criteria/CriteriaScene.h"
#include "../selection/SelectionTestSupport.h"
#include "DVLink.h"
#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"

namespace dravel::test {

class TabsScene : public Scene {
 public:
  explicit TabsScene(int page = 1, const ShopTables& shop = ShopTables())
      : Scene(page, QSize(900, 700), shop) {
    grid = designer.SelectPanel()->Grid();
    order = designer.OrderPanel();
  }

  // Reads a statement in; the diagram's tables are made anew, so the scene points at the new
  // ones (none for a table the statement lacks).
  void Read(const QString& sql) {
    designer.SetSQL(sql);
    QVERIFY2(designer.Parser().Success(), qPrintable(sql));
    FindTables();
  }
  // Undo, redo and a statement read anew make the diagram's tables anew: the scene points at
  // the new ones.
  void FindTables() {
    customers = designer.TableList()->FindByAlias(tables.customers);
    orders = designer.TableList()->FindByAlias(tables.orders);
  }

  // Shows a page as the user does, with a click on its tab.
  void ClickTab(int page) {
    QTabBar* bar = designer.PageCtrl()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
    if (page == 0 || page == 2) ShowPage(page);
  }

  // --- Selection ---------------------------------------------------------------------------
  QStringList Rows() const { return GridRows(grid); }
  QPoint Cell(int col, int row) const {
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
  }
  // Opens the combo editor of a cell with Enter, types the text and commits with Enter.
  void ChooseInCell(int col, int row, const QString& text) {
    grid->setFocus();
    grid->SetCurrentCell(col, row);
    QTest::keyClick(grid, Qt::Key_Return);
    QComboBox* combo = grid->ComboEditor();
    QVERIFY(combo->isVisible());
    combo->clearEditText();
    QTest::keyClicks(combo, text);
    QTest::keyClick(combo, Qt::Key_Return);
    QVERIFY(!combo->isVisible());
  }
  void EditName(int row, const QString& name) {
    grid->setFocus();
    grid->SetCurrentCell(0, row);
    QTest::keyClick(grid, Qt::Key_Return);
    QLineEdit* editor = grid->NameEditor();
    QVERIFY(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
  }
  // Drags a diagram field row onto the grid's viewport; true when it was taken.
  bool DropOnGrid(TDVTable* table, int item, QPoint at) {
    const std::unique_ptr<QMimeData> data = FieldDrag(table, item);
    const bool dropped = ::Drop(grid->viewport(), at, data.get());
    designer.WorkArea()->EndFieldDrag();
    return dropped;
  }
  QPoint BelowRows() const { return QPoint(30, grid->viewport()->height() - 5); }

  // Types into one of the Selection page's boxes and commits with Enter.
  static void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }

  // Gives a diagram table another alias in its caption's editor, as the user does.
  void Rename(TDVTable* table, const QString& alias) {
    QVERIFY(table);
    table->StartRename();
    QLineEdit* edit = designer.WorkArea()->AliasEdit();
    QVERIFY(edit->isVisible());
    edit->setText(alias);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  // --- Links -------------------------------------------------------------------------------
  // The link that starts at a field of the first table of its pair.
  TDVLink* LinkFrom(const QString& field) const {
    for (const auto& link : designer.WorkArea()->Links())
      if (link->Item1->Caption == field) return link.get();
    return nullptr;
  }
  // Deletes a link as the user does: selected, Delete, Yes.
  void DeleteLink(TDVLink* link) {
    QVERIFY(link);
    TDVWorkArea* area = designer.WorkArea();
    const size_t before = area->Links().size();
    area->SelectedObject = link;
    answers->Answer = true;
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Delete);
    QTRY_COMPARE(area->Links().size(), before - 1);
  }

  // --- Sorting -----------------------------------------------------------------------------
  QStringList Available() const { return AvailableTexts(order); }
  QStringList Sorted() const { return SortedTexts(order); }
  void SelectAvailable(const QString& text) {
    QListWidget* list = order->AvailableList();
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
  }
  void SelectSorted(const QString& text) {
    QTreeWidget* list = order->SortedList();
    const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
  }
  static void Press(QAbstractButton* button) {
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // --- The statement -----------------------------------------------------------------------
  // The clause that starts with the keyword, up to the next clause, on one line; empty when the
  // statement has none.
  QString Clause(const QString& keyword) const {
    const QString sql = Sql().simplified();
    const int at = sql.indexOf(keyword);
    if (at < 0) return QString();
    int end = sql.size();
    for (const char* next : {" FROM ", " WHERE ", " GROUP BY ", " HAVING ", " ORDER BY ", " LIMIT "}) {
      const int found = sql.indexOf(next, at + 1);
      if (found > at && found < end) end = found;
    }
    return sql.mid(at, end - at);
  }

  TDVSelectGrid* grid = nullptr;
  TDVOrderPanel* order = nullptr;
};

}  // namespace dravel::test
