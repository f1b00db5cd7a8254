// The criteria editor under real key and mouse events: the key table, the row commands with their
// refusals, the row menu, the painting of the number buttons and the current row, and scrolling.
#include "CriteriaScene.h"

using namespace dravel;
using namespace dravel::test;

class PanelTest : public QObject {
  Q_OBJECT

 private slots:
  void newEditorShowsTheRootOnly();
  void insertAddsAndCtrlInsertComposes();
  void ctrlDeleteAsksFirst();
  void arrowsSkipHiddenButtons();
  void ctrlLeftRightOpenAndCloseGroups();
  void refusedCommands_data();
  void refusedCommands();
  void rowMenuEnabling();
  void numberButtonLooks_data();
  void numberButtonLooks();
  void currentRowIsHighlighted();
  void scrollRangesFollowTheContent();
  void tabChangeWithOpenFieldListIsRefusedOnce_data();
  void tabChangeWithOpenFieldListIsRefusedOnce();
};

void PanelTest::newEditorShowsTheRootOnly() {
  Scene scene;
  QCOMPARE(AllCaptions(scene.panel), (QList<QStringList>{{" ", "All"}}));
  QCOMPARE(scene.panel->CurrentButton(), scene.Button("", 1));
  QCOMPARE(scene.Sql().contains("WHERE"), false);
}

void PanelTest::insertAddsAndCtrlInsertComposes() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  QCOMPARE(AllCaptions(scene.panel),
           (QList<QStringList>{{" ", "All"}, {"1.", "-", kBlank, "=", "-", kBlank}}));
  // From a condition, Insert appends at the end of its group.
  scene.Key(Qt::Key_Down);
  QCOMPARE(scene.panel->CurrentButton(), scene.Button("1.", 2));
  scene.Key(Qt::Key_Insert);
  QCOMPARE(scene.Root()->Rows().Count(), 2);
  QCOMPARE(scene.designer.Parser().WhereItems().Count(), 2);

  scene.Edit(scene.Button("2.", 2), "orders.Total");
  scene.Key(Qt::Key_Down);
  QCOMPARE(scene.panel->CurrentButton()->Row(), scene.Row("2."));
  scene.Key(Qt::Key_Insert, Qt::ControlModifier);
  QCOMPARE(AllCaptions(scene.panel),
           (QList<QStringList>{{" ", "All"},
                               {"1.", "-", kBlank, "=", "-", kBlank},
                               {"2.", "All"},
                               {"2.1.", "-", "orders.Total", "=", "-", kBlank}}));
  // The model holds the former condition one level deeper, in a group of kind All.
  const TDVCriterion* group = scene.designer.Parser().WhereItems().Items(1);
  QCOMPARE(group->Criterions().Count(), 1);
  QCOMPARE(int(group->Criterions().GroupKind), int(dvgkAll));
  QCOMPARE(QString::fromStdString(group->Criterions().Items(0)->Expression().Text()),
           QString("orders.Total"));
  QCOMPARE(scene.Row("2.1.")->Criterion(), group->Criterions().Items(0));
}

void PanelTest::ctrlDeleteAsksFirst() {
  Scene scene;
  scene.Key(Qt::Key_Insert);
  scene.Key(Qt::Key_Down);
  scene.Key(Qt::Key_Insert, Qt::ControlModifier);  // 1. becomes a group over 1.1.
  scene.Key(Qt::Key_Down);
  QCOMPARE(scene.panel->CurrentButton()->Row(), scene.Row("1.1."));

  scene.answers->Answer = false;
  scene.Key(Qt::Key_Up);
  scene.Key(Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(scene.log.last(), QString("ask: Confirmation: Are you sure you want to delete current "
                                     "condition(s)?"));
  QCOMPARE(scene.Root()->Rows().Count(), 1);

  scene.answers->Answer = true;
  scene.Key(Qt::Key_Delete);  // without Ctrl nothing happens
  QCOMPARE(scene.log.size(), 1);
  scene.Key(Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(scene.log.size(), 2);
  QCOMPARE(scene.Root()->Rows().Count(), 0);
  QCOMPARE(scene.designer.Parser().WhereItems().Count(), 0);
  QCOMPARE(scene.panel->CurrentButton(), scene.Button("", 1));

  // On the root row the command is refused before anything is asked; the error box carries
  // the caption of the window it is shown in.
  scene.designer.setWindowTitle("Orders of the month");
  scene.Key(Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(scene.log.last(), QString("error: Can't delete first row"));
  QCOMPARE(scene.log.size(), 3);
  QCOMPARE(scene.answers->ErrorCaption, QString("Orders of the month"));
}

void PanelTest::arrowsSkipHiddenButtons() {
  Scene scene;
  scene.designer.SetSQL(
      "SELECT c.Name FROM customers c WHERE (c.Id = 1) AND ((c.Name = 'a') OR (c.City BETWEEN "
      "'a' AND 'b'))");
  QCOMPARE(scene.Root()->Rows().Count(), 2);
  TDVCriterionPanel* panel = scene.panel;
  // Right from the root's link: button 1 of condition 1. is hidden in WHERE, so on to its field.
  scene.Key(Qt::Key_Right);
  QCOMPARE(panel->CurrentButton(), scene.Button("1.", 2));
  // Left from the field passes the hidden button 1 and lands on the root's link again.
  scene.Key(Qt::Key_Left);
  QCOMPARE(panel->CurrentButton(), scene.Button("", 1));
  // Down from a field keeps the field column; Down onto a group takes its link.
  scene.Key(Qt::Key_Down);
  scene.Key(Qt::Key_Right);
  QCOMPARE(panel->CurrentButton(), scene.Button("1.", 3));
  scene.Key(Qt::Key_Down);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.", 1));
  scene.Key(Qt::Key_Down);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.1.", 2));
  // Up from the operator below a group selects the group's link.
  scene.Key(Qt::Key_Right);
  scene.Key(Qt::Key_Up);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.", 1));
  // Right from the last value of a row goes to the next row; at the very end it stays.
  scene.Key(Qt::Key_Down);
  scene.Key(Qt::Key_Right);
  scene.Key(Qt::Key_Right);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.1.", 5));
  scene.Key(Qt::Key_Right);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.2.", 2));
  scene.Key(Qt::Key_Down);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.2.", 2));
  for (int i = 0; i < 3; ++i) scene.Key(Qt::Key_Right);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.2.", 6));
  scene.Key(Qt::Key_Right);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.2.", 6));
  // Up keeps the column as far as the row above has buttons.
  scene.Key(Qt::Key_Up);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.1.", 5));
  scene.Key(Qt::Key_Left);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.1.", 3));
  scene.Key(Qt::Key_Left);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.1.", 2));
  // Left from a field into a group row passes over its hidden buttons.
  scene.Key(Qt::Key_Left);
  QCOMPARE(panel->CurrentButton(), scene.Button("2.", 1));
}

void PanelTest::ctrlLeftRightOpenAndCloseGroups() {
  Scene scene;
  scene.designer.SetSQL(
      "SELECT c.Name FROM customers c WHERE ((c.Name = 'a') OR (c.Name = 'b')) AND (c.Id = 1)");
  scene.Key(Qt::Key_Down);
  QCOMPARE(scene.panel->CurrentButton(), scene.Button("1.", 1));
  scene.Key(Qt::Key_Left, Qt::ControlModifier);
  QVERIFY(!scene.Row("1.")->Expanded());
  QCOMPARE(AllCaptions(scene.panel).size(), 3);
  QCOMPARE(scene.Row("2.")->RowTop(), 40);
  scene.Key(Qt::Key_Right, Qt::ControlModifier);
  QVERIFY(scene.Row("1.")->Expanded());
  QCOMPARE(scene.Row("2.")->RowTop(), 80);
  // On a simple row Ctrl+Left is a plain move.
  scene.Key(Qt::Key_Down);
  scene.Key(Qt::Key_Right);
  QCOMPARE(scene.panel->CurrentButton(), scene.Button("1.1.", 3));
  scene.Key(Qt::Key_Left, Qt::ControlModifier);
  QCOMPARE(scene.panel->CurrentButton(), scene.Button("1.1.", 2));
  // The root row cannot be closed.
  scene.Key(Qt::Key_Up);
  scene.Key(Qt::Key_Up);
  scene.Key(Qt::Key_Right, Qt::ControlModifier);
  QCOMPARE(scene.log, QStringList{"error: Can't collapse first condition"});
  QVERIFY(scene.Root()->Expanded());
}

void PanelTest::refusedCommands_data() {
  QTest::addColumn<QString>("active");  // outline number of the active row, "-" for none
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("message");
  QTest::newRow("add without active button") << "-" << 0 << "There is no active button";
  QTest::newRow("compose a group") << "2." << 1 << "Selected condition is already composed";
  QTest::newRow("delete the root") << "" << 2 << "Can't delete first row";
  QTest::newRow("expand a simple row") << "1." << 3 << "Can't expand/collapse simple condition";
  QTest::newRow("collapse the root") << "" << 3 << "Can't collapse first condition";
}

void PanelTest::refusedCommands() {
  QFETCH(QString, active);
  QFETCH(int, command);
  QFETCH(QString, message);
  Scene scene;
  scene.designer.SetSQL(
      "SELECT c.Name FROM customers c WHERE (c.Id = 1) AND ((c.Name = 'a') OR (c.Name = 'b'))");
  const QString before = scene.Sql();
  const QList<QStringList> rows = AllCaptions(scene.panel);
  scene.panel->SetActiveButton(active == "-" ? nullptr : scene.Button(active, 0));
  TDVCriterionPanel* panel = scene.panel;
  const std::function<void()> commands[] = {
      [panel] { panel->AddCondition(); }, [panel] { panel->MakeCompose(); },
      [panel] { panel->DeleteCondition(); }, [panel] { panel->ToggleExpanded(); }};
  QString raised;
  try {
    commands[command]();
  } catch (const EDVCommandError& error) {
    raised = QString::fromStdString(error.what());
  }
  QCOMPARE(raised, message);
  QCOMPARE(scene.Sql(), before);
  QCOMPARE(AllCaptions(scene.panel), rows);
  QVERIFY(scene.log.isEmpty());
}

void PanelTest::rowMenuEnabling() {
  Scene scene;
  scene.designer.SetSQL(
      "SELECT c.Name FROM customers c WHERE (c.Id = 1) AND ((c.Name = 'a') OR (c.Name = 'b'))");
  QMenu* menu = scene.panel->RowMenu();
  struct Case {
    QString row;
    bool compose, remove, expand;
    QString expandText;
  };
  for (const Case& c : {Case{"", false, false, false, "Collapse condition"},
                        Case{"1.", true, true, false, "Collapse condition"},
                        Case{"2.", false, true, true, "Collapse condition"}}) {
    scene.Click(scene.Button(c.row, 0));
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items[0]->text(), QString("Add condition"));
    QVERIFY(items[0]->isEnabled());
    QCOMPARE(items[1]->isEnabled(), c.compose);
    QCOMPARE(items[2]->isEnabled(), c.remove);
    QVERIFY(items[3]->isSeparator());
    QCOMPARE(items[4]->isEnabled(), c.expand);
    QCOMPARE(items[4]->text(), c.expandText);
    menu->hide();
  }
  // Collapsing through the menu, then the menu offers to expand.
  scene.Click(scene.Button("2.", 0));
  QTRY_VERIFY(menu->isVisible());
  Scene::Choose(menu, "Collapse condition");
  QVERIFY(!scene.Row("2.")->Expanded());
  scene.Click(scene.Button("2.", 0));
  QTRY_VERIFY(menu->isVisible());
  QCOMPARE(menu->actions()[4]->text(), QString("Expand condition"));
  // "Add condition" from a number button adds at the end of that row's group.
  Scene::Choose(menu, "Add condition");
  QCOMPARE(scene.Row("2.")->Rows().Count(), 3);
  QCOMPARE(scene.designer.Parser().WhereItems().Items(1)->Criterions().Count(), 3);
}

void PanelTest::numberButtonLooks_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<QColor>("normal");
  QTest::addColumn<QColor>("hovered");
  QTest::addColumn<QColor>("pressed");
  const QColor gray(128, 128, 128);
  QTest::newRow("flat") << int(dvsFlat) << gray << QColor(Qt::white) << QColor(Qt::black);
  QTest::newRow("3D look") << int(dvs3DLook) << QColor(Qt::white) << QColor(Qt::white)
                           << QColor(Qt::black);
  QTest::newRow("raise") << int(dvsRaise) << QColor(Qt::black) << QColor(Qt::black)
                         << QColor(Qt::black);
}

void PanelTest::numberButtonLooks() {
  QFETCH(int, style);
  QFETCH(QColor, normal);
  QFETCH(QColor, hovered);
  QFETCH(QColor, pressed);
  Scene scene;
  scene.designer.Style().SetButtonStyle(TDVButtonStyle(style));
  scene.Key(Qt::Key_Insert);
  const TDVControl* number = scene.Button("1.", 0);
  // The top edge of the pill: upper left light when raised, dark when pressed.
  const QPoint edge(number->Left + kRowHeight / 2 + 2, number->Row()->RowTop() + 2);
  const auto topEdge = [&] { return scene.surface->grab().toImage().pixelColor(edge); };
  QCOMPARE(topEdge(), normal);
  scene.Hover(scene.At(number));
  QCOMPARE(topEdge(), hovered);
  QTest::mousePress(scene.surface, Qt::LeftButton, Qt::NoModifier, scene.At(number));
  QCOMPARE(topEdge(), pressed);
  QTest::mouseRelease(scene.surface, Qt::LeftButton, Qt::NoModifier, scene.At(number));
  QTRY_VERIFY(scene.panel->RowMenu()->isVisible());
  scene.panel->RowMenu()->hide();
  QCOMPARE(topEdge(), normal);
}

void PanelTest::currentRowIsHighlighted() {
  Scene scene;
  scene.designer.Palette().SetActiveCondition(TDVColor::FromRgb(0xFF, 0xFF, 0xC0));
  scene.Key(Qt::Key_Insert);
  scene.Key(Qt::Key_Down);
  const int top = scene.Row("1.")->RowTop();
  const int right = scene.surface->width() - 1;
  QImage image = scene.surface->grab().toImage();
  QCOMPARE(image.pixelColor(right - 5, top + 10), QColor(0xFF, 0xFF, 0xC0));
  QCOMPARE(image.pixelColor(right, top + 10), QColor(Qt::black));
  QCOMPARE(image.pixelColor(right - 5, 10),
           scene.panel->parentWidget()->palette().window().color());
  // The current button's sunken frame: gray top edge, white right edge.
  const TDVControl* field = scene.Button("1.", 2);
  QCOMPARE(image.pixelColor(field->Left + 4, top + 2), QColor(128, 128, 128));
  QCOMPARE(image.pixelColor(field->Right() + 1, top + 10), QColor(Qt::white));

  // Without the option only the frame marks the current button.
  scene.designer.SetOptions(TDVOptions{});
  scene.surface->update();
  image = scene.surface->grab().toImage();
  QCOMPARE(image.pixelColor(right - 5, top + 10),
           scene.panel->parentWidget()->palette().window().color());
  QCOMPARE(image.pixelColor(field->Left + 4, top + 2), QColor(128, 128, 128));
}

void PanelTest::scrollRangesFollowTheContent() {
  Scene scene(0, QSize(320, 400));
  TDVCriterionPanel* panel = scene.panel;
  QCOMPARE(panel->verticalScrollBar()->maximum(), 0);
  for (int i = 0; i < 20; ++i) scene.Key(Qt::Key_Insert);
  const int clientHeight = panel->viewport()->height();
  QCOMPARE(panel->verticalScrollBar()->maximum(), 21 * kRowHeight - clientHeight);
  // Moving the selection down scrolls the last row into view.
  for (int i = 0; i < 20; ++i) scene.Key(Qt::Key_Down);
  QCOMPARE(panel->CurrentButton()->Row(), scene.Row("20."));
  QCOMPARE(panel->verticalScrollBar()->value(), panel->verticalScrollBar()->maximum());
  // A long text widens the content.
  scene.Edit(scene.Button("20.", 2), QString(25, 'x') + " + " + QString(25, 'y'));
  const TDVControl* last = scene.Row("20.")->LastButton();
  QVERIFY(last->Right() > panel->viewport()->width());
  QCOMPARE(panel->horizontalScrollBar()->maximum(), last->Right() - panel->viewport()->width());
  // Clicking a row under the scrolled view still finds its buttons.
  scene.Click(scene.Button("19.", 3));
  QTRY_VERIFY(panel->OperatorMenu()->isVisible());
  panel->OperatorMenu()->hide();
}

void PanelTest::tabChangeWithOpenFieldListIsRefusedOnce_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("page");
  QTest::newRow("click") << "click" << 1;
  QTest::newRow("ctrl+tab") << "ctrl+tab" << 1;
  QTest::newRow("ctrl+shift+tab") << "ctrl+shift+tab" << 3;
  QTest::newRow("arrow on the tab bar") << "arrow" << 1;
}

void PanelTest::tabChangeWithOpenFieldListIsRefusedOnce() {
  QFETCH(QString, how);
  QFETCH(int, page);
  Scene scene;
  scene.Key(Qt::Key_Insert);
  scene.Click(scene.Button("1.", 2));
  QTest::keyClick(scene.panel->Editor(), Qt::Key_Return, Qt::ShiftModifier);
  QVERIFY(scene.panel->FieldList()->isVisible());
  QTabBar* tabs = scene.designer.PageCtrl()->tabBar();
  auto goToOtherPage = [&] {
    if (how == "click")
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    else if (how == "ctrl+tab")
      QTest::keyClick(scene.panel, Qt::Key_Tab, Qt::ControlModifier);
    else if (how == "ctrl+shift+tab")
      QTest::keyClick(scene.panel, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    else
      QTest::keyClick(tabs, Qt::Key_Right);
  };
  goToOtherPage();
  QCOMPARE(scene.designer.PageCtrl()->currentIndex(), 0);
  QVERIFY(!scene.panel->FieldList()->isVisible());
  goToOtherPage();
  QCOMPARE(scene.designer.PageCtrl()->currentIndex(), page);
}

QTEST_MAIN(PanelTest)
#include "panel_test.moc"
