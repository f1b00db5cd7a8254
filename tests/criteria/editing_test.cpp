// Editing conditions in place: the group-kind, operator and aggregate menus, the growing editor,
// the field list and fields dropped from the diagram.
#include "CriteriaScene.h"

using namespace dravel;
using namespace dravel::test;

// Each private slot is one test, and a slot ending in _data supplies rows to the test of the same
// name. Every test builds its own Scene, so no state carries over between them.
class EditingTest : public QObject {
  Q_OBJECT

 private slots:
  void groupKindAnyReachesTheModel();
  void operatorSwitchToBetweenDrawsRelate();
  void aggregatesInHaving();
  void menuChoiceWithoutActiveButton();
  void editorGrowsAndEscRestores();
  void enterStoresTrimmedTextAndCtrlEnterBreaksLines();
  void fieldListPlacement_data();
  void fieldListPlacement();
  void fieldListInsertsQuotedNames_data();
  void fieldListInsertsQuotedNames();
  void fieldListEscAndTablesInsertNothing();
  void diagramFieldDroppedOnAValue();
  void renamedTableReachesTheTexts();
  void operatorReplacementKeepsConditions();
};

void EditingTest::groupKindAnyReachesTheModel() {
  Scene scene;
  scene.Click(scene.Button("", 1));
  QMenu* menu = scene.panel->GroupKindMenu();
  QTRY_VERIFY(menu->isVisible());
  QStringList items;
  for (QAction* action : menu->actions()) items << action->text();
  // The menu offers the four group kinds in this order; choosing one changes both the root caption
  // and the parser's WHERE group.
  QCOMPARE(items, (QStringList{"All", "Any", "None", "Not all"}));
  Scene::Choose(menu, "Any");
  QCOMPARE(Captions(scene.Root()).mid(0, 2), (QStringList{" ", "Any"}));
  QCOMPARE(int(scene.designer.Parser().WhereItems().GroupKind), int(dvgkAny));

  // In a nested group the kind goes to the group's own conditions.
  scene.Key(Qt::Key_Insert);
  scene.Key(Qt::Key_Down);
  // After these keys row "1." is a group, which the GroupCaption and Criterions() checks below
  // rely on.
  scene.Key(Qt::Key_Insert, Qt::ControlModifier);
  scene.Click(scene.Button("1.", 1));
  QTRY_VERIFY(menu->isVisible());
  Scene::Choose(menu, "Not all");
  QCOMPARE(QString::fromStdString(scene.Row("1.")->GroupCaption()), QString("Not all"));
  QCOMPARE(int(scene.designer.Parser().WhereItems().Items(0)->Criterions().GroupKind),
           int(dvgkNotAll));
  // Changing the nested group leaves the outer group's Any as it was.
  QCOMPARE(int(scene.designer.Parser().WhereItems().GroupKind), int(dvgkAny));
  // The caption is drawn bold and underlined, followed by the plain words.
  const TDVControl* kind = scene.Button("1.", 1);
  QFont bold = scene.panel->DrawingFont();
  bold.setBold(true);
  bold.setUnderline(true);
  // The button is exactly as wide as its caption in that font, with no padding added.
  QCOMPARE(kind->Width, QFontMetrics(bold).horizontalAdvance("Not all"));
}

void EditingTest::operatorSwitchToBetweenDrawsRelate() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  scene.Click(scene.Button("1.", 3));
  QMenu* menu = scene.panel->OperatorMenu();
  QTRY_VERIFY(menu->isVisible());
  // The operator menu holds 14 entries by default.
  QCOMPARE(menu->actions().size(), 14);
  Scene::Choose(menu, "BETWEEN");
  const TDVCriterionRow* row = scene.Row("1.");
  // "-" marks a hidden button: on the WHERE page both aggregate buttons are hidden. BETWEEN gives
  // two value buttons, 5 and 6, each showing the blank placeholder.
  QCOMPARE(Captions(row), (QStringList{"1.", "-", kBlank, "BETWEEN", "-", kBlank, kBlank}));
  QCOMPARE(QString::fromStdString(row->Criterion()->OperatorName), QString("BETWEEN"));

  // "AND" stands in the gap between the two values, in the item colour.
  const TDVControl* first = row->Button(5);
  const TDVControl* second = row->Button(6);
  const QFontMetrics regular(scene.panel->DrawingFont());
  // The gap is the width of "AND" in the drawing font plus the usual button gap.
  QCOMPARE(second->Left - first->Right(), regular.horizontalAdvance("AND") + kButtonGap);
  const QImage image = scene.surface->grab().toImage();
  // The background is sampled just inside the gap at the row's top. Counting pixels that differ
  // from it across the gap shows that something is drawn there.
  const QColor background = image.pixelColor(first->Right() + 1, row->RowTop() + 1);
  int inked = 0;
  for (int x = first->Right(); x < second->Left; ++x)
    for (int y = row->RowTop(); y < row->RowTop() + kRowHeight; ++y)
      if (image.pixelColor(x, y) != background) ++inked;
  QVERIFY2(inked > 10, qPrintable(QString::number(inked)));

  // Values are kept by position.
  scene.Edit(first, "10");
  scene.Edit(second, "100");
  scene.Click(scene.Button("1.", 3));
  QTRY_VERIFY(menu->isVisible());
  // Switching to >= keeps one value button, and it keeps the first value, "10", while "100" goes.
  Scene::Choose(menu, ">=");
  QCOMPARE(Captions(row).mid(3), (QStringList{">=", "-", "10"}));
}

void EditingTest::aggregatesInHaving() {
  // Page 2 holds the HAVING editor, where both aggregate buttons show, blank, so the row has six
  // captions.
  Scene scene(2);
  scene.Key(Qt::Key_Insert);
  QCOMPARE(Captions(scene.Row("1.")), (QStringList{"1.", kBlank, kBlank, "=", kBlank, kBlank}));
  scene.Edit(scene.Button("1.", 2), "orders.Total");
  QMenu* menu = scene.panel->AggregateMenu();
  scene.Click(scene.Button("1.", 1));
  QTRY_VERIFY(menu->isVisible());
  // The first, empty item removes the aggregate, as the check after choosing "" shows.
  QCOMPARE(menu->actions().first()->text(), QString());
  Scene::Choose(menu, "SUM");
  const TDVCriterion* c = scene.Row("1.")->Criterion();
  // Choosing SUM wraps the field text, so orders.Total becomes SUM(orders.Total).
  QCOMPARE(QString::fromStdString(c->Expression().GetSQL()), QString("SUM(orders.Total)"));
  QCOMPARE(QString::fromStdString(scene.Button("1.", 1)->Caption), QString("SUM"));
  scene.Click(scene.Button("1.", 1));
  QTRY_VERIFY(menu->isVisible());
  Scene::Choose(menu, "");
  QCOMPARE(QString::fromStdString(c->Expression().GetSQL()), QString("orders.Total"));
  QCOMPARE(QString::fromStdString(scene.Button("1.", 1)->Caption), kBlank);
}

// Each menu is opened by popup while the field button is active, so the choice finds no button of
// its own. The scripted dialogs log one error per menu, and neither the operator nor the group
// kind changes.
void EditingTest::menuChoiceWithoutActiveButton() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  // A menu item chosen while the active button is not the one the menu belongs to.
  for (QMenu* menu : {scene.panel->GroupKindMenu(), scene.panel->OperatorMenu()}) {
    scene.panel->SetActiveButton(scene.Button("1.", 2));
    menu->popup(QPoint(10, 10));
    QTRY_VERIFY(menu->isVisible());
    // The last item would be "Not all" for the group kind and some operator other than "=", so any
    // wrongly applied choice would show.
    menu->actions().last()->trigger();
    menu->hide();
  }
  QCOMPARE(scene.log,
           (QStringList{"error: There is no active button", "error: There is no active button"}));
  QCOMPARE(Captions(scene.Row("1.")).mid(3, 1), QStringList{"="});
  QCOMPARE(QString::fromStdString(scene.Root()->GroupCaption()), QString("All"));
}

void EditingTest::editorGrowsAndEscRestores() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  TDVCriterionRow* row = scene.Row("1.");
  scene.Edit(row->Button(5), "1");
  scene.Click(row->Button(3));
  QTRY_VERIFY(scene.panel->OperatorMenu()->isVisible());
  Scene::Choose(scene.panel->OperatorMenu(), "BETWEEN");
  scene.Edit(row->Button(6), "9");
  // These positions are taken before editing, to measure how the row moves while the editor grows
  // and after Esc.
  const int fieldLeft = row->Button(2)->Left;
  const int valueLeft = row->Button(6)->Left;
  const int firstWidth = row->Button(5)->Width;

  scene.Click(row->Button(5));
  TDVMemoEx* editor = scene.panel->Editor();
  QVERIFY(editor->isVisible());
  QCOMPARE(editor->textCursor().selectedText(), QString("1"));
  // The editor opens exactly over the button it edits.
  QCOMPARE(editor->x(), row->Button(5)->Left);
  QTest::keyClicks(editor, "234567890");
  // The button grows with the editor and pushes the later value to the right.
  QCOMPARE(row->Button(5)->Width, editor->width());
  QVERIFY(editor->width() > firstWidth + 40);
  // The later value shifts right by exactly the growth, while the field button before it stays
  // put.
  QCOMPARE(row->Button(6)->Left - valueLeft, editor->width() - firstWidth);
  QCOMPARE(row->Button(2)->Left, fieldLeft);

  // Esc throws the typed text away: sizes and positions return, the value stays "1" in the row and
  // the model, and focus goes back to the panel.
  QTest::keyClick(editor, Qt::Key_Escape);
  QVERIFY(!editor->isVisible());
  QCOMPARE(row->Button(5)->Width, firstWidth);
  QCOMPARE(row->Button(6)->Left, valueLeft);
  QCOMPARE(QString::fromStdString(row->Values()[0]), QString("1"));
  QCOMPARE(QString::fromStdString(row->Criterion()->Values().Items(0)->Text()), QString("1"));
  QVERIFY(scene.panel->hasFocus());
}

void EditingTest::enterStoresTrimmedTextAndCtrlEnterBreaksLines() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  TDVCriterionRow* row = scene.Row("1.");
  // Enter from the keyboard opens the editor on the current button.
  scene.Key(Qt::Key_Down);
  scene.Key(Qt::Key_Return);
  TDVMemoEx* editor = scene.panel->Editor();
  QVERIFY(editor->isVisible());
  const int oneLine = editor->height();
  QTest::keyClicks(editor, "  a +");
  QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
  // Ctrl+Enter adds a line break, and the editor grows by one line spacing.
  QCOMPARE(editor->height(), oneLine + QFontMetrics(editor->font()).lineSpacing());
  QTest::keyClicks(editor, "b\t ");
  QTest::keyClick(editor, Qt::Key_Return);
  QVERIFY(!editor->isVisible());
  // Enter trims the text: "  a +", a break, then "b\t " is stored as "a +\r\nb". The caption shows
  // the break as two spaces.
  QCOMPARE(QString::fromStdString(row->FieldText()), QString("a +\r\nb"));
  QCOMPARE(QString::fromStdString(row->Button(2)->Caption), QString("a +  b"));
  QCOMPARE(QString::fromStdString(row->Criterion()->Expression().Text()), QString("a +\r\nb"));

  // An emptied text stores the blank placeholder, in the row and in the model.
  scene.Click(row->Button(2));
  QTest::keyClick(editor, Qt::Key_Delete);
  QTest::keyClick(editor, Qt::Key_Return);
  // The blank placeholder is nine spaces, not an empty string.
  QCOMPARE(QString::fromStdString(row->FieldText()), kBlank);
  QCOMPARE(QString::fromStdString(row->Criterion()->Expression().Text()), kBlank);
}

void EditingTest::fieldListPlacement_data() {
  QTest::addColumn<int>("height");
  QTest::addColumn<bool>("below");
  // A 900-pixel panel with a 600-pixel tab leaves room below the editor; 500 with 171 does not.
  QTest::newRow("room below") << 900 << true;
  QTest::newRow("short panel") << 500 << false;
}

void EditingTest::fieldListPlacement() {
  QFETCH(int, height);
  QFETCH(bool, below);
  Scene scene(0, QSize(700, height));
  scene.designer.setTabHeight(below ? 600 : 171);
  QApplication::processEvents();
  scene.Key(Qt::Key_Insert);
  scene.Click(scene.Button("1.", 2));
  QTest::keyClick(scene.panel->Editor(), Qt::Key_Return, Qt::ShiftModifier);
  TDVTreeViewEx* list = scene.panel->FieldList();
  QVERIFY(list->isVisible());
  QVERIFY(list->hasFocus());
  // The list belongs to the designer, not the panel, so its place is compared in designer
  // coordinates.
  QCOMPARE(list->parentWidget(), &scene.designer);
  const QRect editor(scene.panel->Editor()->mapTo(&scene.designer, QPoint(0, 0)),
                     scene.panel->Editor()->size());
  QCOMPARE(list->x(), editor.left());
  // QRect::bottom() is the last pixel row, hence the +1 for the list to touch the editor. Without
  // room, the list's bottom meets the editor's top instead.
  if (below)
    QCOMPARE(list->y(), editor.bottom() + 1);
  else
    QCOMPARE(list->y() + list->height(), editor.top());
  // Tables and fields in alphabetical order; as wide as the longest field name plus 85.
  QCOMPARE(list->topLevelItemCount(), 2);
  QCOMPARE(list->topLevelItem(0)->text(0), QString("customers"));
  QTreeWidgetItem* orders = list->topLevelItem(1);
  QStringList fields;
  for (int i = 0; i < orders->childCount(); ++i) fields << orders->child(i)->text(0);
  QCOMPARE(fields, (QStringList{"CustomerId", "Id", "Note", "Total"}));
  // The width also has a floor of 150 pixels.
  QCOMPARE(list->width(),
           std::max(150, QFontMetrics(list->font()).horizontalAdvance("CustomerId") + 85));
}

void EditingTest::fieldListInsertsQuotedNames_data() {
  QTest::addColumn<bool>("quote");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("caret");  // where the caret stands before the list opens
  QTest::addColumn<QString>("expected");
  // In "x +  + y" the caret at 4 stands between the two spaces, so the name lands between "x + "
  // and " + y".
  QTest::newRow("quoted, dotted table")
      << true << "x +  + y" << 4 << "x + \"sales.orders\".\"Total\" + y";
  QTest::newRow("unquoted") << false << "x +  + y" << 4 << "x + sales.orders.Total + y";
}

void EditingTest::fieldListInsertsQuotedNames() {
  QFETCH(bool, quote);
  QFETCH(QString, typed);
  QFETCH(int, caret);
  QFETCH(QString, expected);
  Scene scene;
  // Quoting wraps the table and field names separately; the dot inside "sales.orders" stays within
  // the table's quotes.
  scene.designer.setQuoteIdentifiers(quote);
  scene.designer.TableList()->Add("sales.orders", {{"Total", ftFloat}});
  scene.Key(Qt::Key_Insert);
  scene.Click(scene.Button("1.", 5));
  TDVMemoEx* editor = scene.panel->Editor();
  QTest::keyClicks(editor, typed);
  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(caret);
  editor->setTextCursor(cursor);
  scene.InsertField("sales.orders", "Total");
  QCOMPARE(editor->toPlainText(), expected);
  // The rest of the text stays behind the name and the caret right after it.
  const int nameEnd = expected.size() - typed.size() + caret;
  QCOMPARE(editor->textCursor().position(), nameEnd);
  QVERIFY(editor->hasFocus());
  QTest::keyClick(editor, Qt::Key_Return);
  // Enter commits the whole text, inserted name included, as the first value.
  QCOMPARE(QString::fromStdString(scene.Row("1.")->Values()[0]), expected);
}

void EditingTest::fieldListEscAndTablesInsertNothing() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  scene.Click(scene.Button("1.", 2));
  TDVMemoEx* editor = scene.panel->Editor();
  QTest::keyClicks(editor, "q");
  TDVTreeViewEx* list = scene.panel->FieldList();
  QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
  // The top-level items are tables; Esc on one closes the list and keeps the editor open with its
  // text.
  list->setCurrentItem(list->topLevelItem(0));
  QTest::keyClick(list, Qt::Key_Escape);
  QVERIFY(!list->isVisible());
  QVERIFY(editor->isVisible());
  QCOMPARE(editor->toPlainText(), QString("q"));
  QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
  list->setCurrentItem(list->topLevelItem(0));
  // Return on a table inserts nothing, and the list gives focus back to the editor.
  QTest::keyClick(list, Qt::Key_Return);  // a table: nothing is inserted
  QCOMPARE(editor->toPlainText(), QString("q"));
  QVERIFY(editor->hasFocus());
}

void EditingTest::diagramFieldDroppedOnAValue() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  const TDVCriterionRow* row = scene.Row("1.");
  // FieldDrag selects the table and its row so the work area builds the same payload as in a real
  // drag.
  std::unique_ptr<QMimeData> drag = scene.FieldDrag(scene.orders, 2);  // orders.Total
  // The row-number button 0 and the operator button 3 refuse the drag and leave no drop button
  // framed.
  QVERIFY(!scene.DragOver(drag.get(), scene.At(row->Button(0))));
  QVERIFY(!scene.DragOver(drag.get(), scene.At(row->Button(3))));
  QCOMPARE(scene.panel->DropButton(), nullptr);
  QVERIFY(scene.DragOver(drag.get(), scene.At(row->Button(5))));
  QCOMPARE(scene.panel->DropButton(), row->Button(5));
  // The framed button shows the sunken frame's gray top edge.
  const QImage image = scene.surface->grab().toImage();
  // The sampled point lies on the top edge of the frame drawn around the drop button.
  QCOMPARE(image.pixelColor(row->Button(5)->Left + 3, row->RowTop() + 2), QColor(128, 128, 128));
  // The drop clears the framed button and stores the field as the value, in the caption and in the
  // SQL.
  scene.Drop(drag.get(), scene.At(row->Button(5)));
  QCOMPARE(scene.panel->DropButton(), nullptr);
  QCOMPARE(QString::fromStdString(row->Values()[0]), QString("orders.Total"));
  QCOMPARE(QString::fromStdString(row->Button(5)->Caption), QString("orders.Total"));
  QVERIFY(scene.Sql().contains("( = orders.Total)"));

  // On the field button the same; a drag of anything else is refused.
  std::unique_ptr<QMimeData> second = scene.FieldDrag(scene.customers, 1);
  // The alias is set after the drag data was made, yet the drop gives c.Name rather than
  // customers.Name.
  scene.customers->SetAlias("c");
  QVERIFY(scene.DragOver(second.get(), scene.At(row->Button(2))));
  scene.Drop(second.get(), scene.At(row->Button(2)));
  QCOMPARE(QString::fromStdString(row->FieldText()), QString("c.Name"));
  QMimeData text;
  text.setText("customers");
  // Plain text that is not a field drag is refused, even over a value button.
  QVERIFY(!scene.DragOver(&text, scene.At(row->Button(5))));
}

void EditingTest::renamedTableReachesTheTexts() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  scene.Edit(scene.Button("1.", 2), "\"orders\".\"Total\"");
  scene.Edit(scene.Button("1.", 5), "\"orders\".\"Id\" + 1");
  scene.orders->StartRename();
  // Committing the alias rewrites the quoted "orders" qualifier in both the field and the value
  // texts, and the SQL follows.
  scene.orders->CommitAlias("o");
  QCOMPARE(QString::fromStdString(scene.Row("1.")->FieldText()), QString("\"o\".\"Total\""));
  QCOMPARE(QString::fromStdString(scene.Row("1.")->Values()[0]), QString("\"o\".\"Id\" + 1"));
  QVERIFY(scene.Sql().contains("(\"o\".\"Total\" = \"o\".\"Id\" + 1)"));
}

void EditingTest::operatorReplacementKeepsConditions() {
  Scene scene;
  scene.designer.SetSQL(
      "SELECT c.Name FROM customers c WHERE (c.Id BETWEEN 1 AND 5) AND (c.Name LIKE 'a%')");
  TDVOperators operators;
  operators.Assign(scene.designer.Operators());
  operators.Delete(6);  // LIKE
  scene.designer.SetOperators(operators);
  // The BETWEEN condition is untouched, since its operator remains in the set.
  QCOMPARE(Captions(scene.Row("1.")).mid(3), (QStringList{"BETWEEN", "-", "1", "5"}));
  // The LIKE condition falls back to "=" and keeps its value, so the SQL reads = 'a%'.
  QCOMPARE(Captions(scene.Row("2.")).mid(3, 1), QStringList{"="});
  QVERIFY(scene.Sql().contains("(\"c\".\"Id\" BETWEEN 1 AND 5) AND"));
  QVERIFY(scene.Sql().contains("(\"c\".\"Name\" = 'a%')"));
}

// QTEST_MAIN supplies main, which creates the application object the Scene widgets need and runs
// the private slots in their declared order.
QTEST_MAIN(EditingTest)
#include "editing_test.moc"
