// The notes over the diagram: the designer's own warning about a WHERE condition that undoes an
// outer join, its mend as one step that gives the rows the user meant, and the badges and
// labels a host sets, placed where they cover no caption and no link.
#include <QSqlDatabase>
#include <QUndoStack>

#include "../criteria/QueryRows.h"
#include "DVLink.h"
#include "TabsScene.h"

using namespace dravel;
using namespace dravel::test;

namespace {

const QString kLeftJoin =
    "SELECT customers.Name, orders.Total FROM customers LEFT JOIN orders ON customers.Id = "
    "orders.CustomerId";

// The rows a statement gives on the shop's tables.
QList<QList<QVariant>> ShopRows(const QString& sql) {
  QSqlDatabase db = QSqlDatabase::database("notes");
  return Rows(db, sql);
}

}  // namespace

class NotesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void outerJoinWarning_data();
  void outerJoinWarning();
  void mendGivesTheRowsMeantInOneStep();
  void notesStandClearOfCaptionsAndLinks_data();
  void notesStandClearOfCaptionsAndLinks();
};

void NotesTest::initTestCase() {
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "notes");
  db.setDatabaseName(":memory:");
  QVERIFY(db.open());
  FillShop(db);
}

void NotesTest::cleanupTestCase() {
  QSqlDatabase::database("notes").close();
  QSqlDatabase::removeDatabase("notes");
}

void NotesTest::outerJoinWarning_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<bool>("warned");
  QTest::addColumn<bool>("mendable");
  QTest::newRow("condition on the optional side") << kLeftJoin + " WHERE orders.Total > 100" << true
                                                  << true;
  QTest::newRow("turned round") << "SELECT customers.Name FROM orders RIGHT JOIN customers ON "
                                   "customers.Id = orders.CustomerId WHERE orders.Note = 'x'"
                                << true << true;
  QTest::newRow("about NULL") << kLeftJoin + " WHERE orders.Id IS NULL" << false << false;
  QTest::newRow("on the kept side") << kLeftJoin + " WHERE customers.City = 'Rome'" << false
                                    << false;
  QTest::newRow("in the ON already") << kLeftJoin + " AND orders.Total > 100" << false << false;
  QTest::newRow("inner join") << "SELECT customers.Name FROM customers JOIN orders ON "
                                 "customers.Id = orders.CustomerId WHERE orders.Total > 100"
                              << false << false;
}

// The warning needs no host: the designer finds it in the query alone.
void NotesTest::outerJoinWarning() {
  QFETCH(QString, sql);
  QFETCH(bool, warned);
  QFETCH(bool, mendable);
  TabsScene scene(0);
  scene.Read(sql);
  const std::vector<TDVWarning>& warnings = scene.designer.Warnings();
  QCOMPARE(warnings.size(), size_t(warned ? 1 : 0));
  QCOMPARE(scene.designer.WorkArea()->Notes().Warnings().size(), warnings.size());
  if (!warned) return;
  QVERIFY2(warnings[0].Sentence.contains("orders"), qPrintable(warnings[0].Sentence));
  QCOMPARE(bool(warnings[0].Mend), mendable);
}

void NotesTest::mendGivesTheRowsMeantInOneStep() {
  TabsScene scene(0);
  scene.Read(kLeftJoin + " WHERE orders.Total > 100");
  const QString faulty = scene.designer.GetSQL();
  // As written, the customers without a big order are gone.
  QCOMPARE(ShopRows(faulty).size(), 2);
  TDVWorkArea* area = scene.designer.WorkArea();
  const auto places = area->Notes().WarningPlaces();
  QCOMPARE(places.size(), size_t(1));
  QVERIFY(!places[0].Mend.isEmpty());
  QVERIFY(area->Surface()->rect().contains(places[0].Mend));
  const int steps = scene.designer.UndoStack()->count();

  // The user clicks the mend.
  QTest::mouseClick(area->Surface(), Qt::LeftButton, Qt::NoModifier, places[0].Mend.center());

  const QString mended = scene.designer.GetSQL();
  QVERIFY2(!mended.contains("WHERE"), qPrintable(mended));
  QVERIFY(scene.designer.Warnings().empty());
  // The WHERE page showing follows: no condition is left on it.
  QCOMPARE(scene.Root()->Rows().Count(), 0);
  // Every customer, with the big orders only.
  const QString meant =
      "SELECT customers.Name, orders.Total FROM customers LEFT JOIN orders ON customers.Id = "
      "orders.CustomerId AND orders.Total > 100";
  QCOMPARE(ShopRows(mended), ShopRows(meant));
  QCOMPARE(ShopRows(mended).size(), 4);
  // One step, which undoes to the query as it was, warning and all.
  QCOMPARE(scene.designer.UndoStack()->count(), steps + 1);
  scene.designer.UndoStack()->undo();
  QCOMPARE(scene.designer.GetSQL(), faulty);
  QCOMPARE(scene.designer.Warnings().size(), size_t(1));
  scene.designer.UndoStack()->redo();
  QCOMPARE(scene.designer.GetSQL(), mended);
  QVERIFY(scene.designer.Warnings().empty());
}

void NotesTest::notesStandClearOfCaptionsAndLinks_data() {
  QTest::addColumn<QString>("badge");
  QTest::addColumn<int>("widen");
  QTest::addColumn<bool>("inCaption");
  // How far below the customer table the order table stands: level, the link runs straight
  // across; lower, its middle is on an upright part.
  QTest::addColumn<int>("drop");
  QTest::newRow("room in the caption") << "9" << 60 << true << 160;
  QTest::newRow("caption fits its title") << "9" << 0 << false << 0;
  QTest::newRow("longer than the room") << "> 1000000000 rows" << 60 << false << 160;
}

void NotesTest::notesStandClearOfCaptionsAndLinks() {
  QFETCH(QString, badge);
  QFETCH(int, widen);
  QFETCH(bool, inCaption);
  QFETCH(int, drop);
  TabsScene scene(0);
  scene.Read(kLeftJoin);
  TDVWorkArea* area = scene.designer.WorkArea();
  scene.customers->SetWidth(scene.customers->Width() + widen);
  scene.orders->SetLeft(scene.customers->GetBounds().right() + 120);
  scene.orders->SetTop(scene.customers->Top() + drop);
  area->SendMessage(DVM_TABLEMOVED, scene.orders, nullptr);
  scene.designer.SetTableBadge("customers", badge, "customers: rows");
  scene.designer.SetTableBadge("orders", "9", "orders: rows");
  scene.designer.SetLinkLabel("orders", "customers", QString::fromUtf8("9 ×2.3"), "after the join");
  QVERIFY(scene.designer.LinkLabel("customers", "orders").has_value());

  const TDVDiagramNotes& notes = area->Notes();
  const QRect box = notes.BadgeRect(*scene.customers);
  const QRect caption = scene.customers->ToSurface(scene.customers->GetCaptionRect());
  const QRect title = scene.customers->ToSurface(scene.customers->GetCaptionTextRect());
  QVERIFY(!box.isEmpty());
  QCOMPARE(caption.contains(box), inCaption);
  if (inCaption) {
    // Right of the title's text and left of the caption's buttons.
    QFont bold = area->TableFont();
    bold.setBold(true);
    QVERIFY(box.left() > title.left() + QFontMetrics(bold).horizontalAdvance("customers"));
    QVERIFY(box.right() <= scene.customers->ToSurface(scene.customers->GetButtonsRect()).left());
  } else {
    QVERIFY(box.bottom() < caption.top());
  }
  QVERIFY(notes.HintAt(box.center()) == QString("customers: rows"));

  TDVLink* link = area->Links().front().get();
  const QRect label = notes.LabelRect(*link);
  QVERIFY(!label.isEmpty());
  QVERIFY(notes.HintAt(label.center()) == QString("after the join"));
  // Beside the link: no point of its line lies in the label.
  for (int i = 1; i < link->PointCount(); ++i) {
    const QPoint a = link->GetPoint(i - 1), b = link->GetPoint(i);
    for (int step = 0; step <= 20; ++step) {
      const QPoint p = a + (b - a) * step / 20;
      QVERIFY2(!label.contains(p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    }
  }
  // No badge or label over another table.
  for (TDVTable* table : {scene.customers, scene.orders}) {
    const QRect bounds = table->ToSurface(table->GetBounds());
    QVERIFY(!label.intersects(bounds));
    if (table != scene.customers) QVERIFY(!box.intersects(bounds));
  }

  // The host takes its notes away; the designer's own warnings would stay.
  scene.designer.ClearHostNotes();
  QVERIFY(notes.BadgeRect(*scene.customers).isEmpty());
  QVERIFY(notes.LabelRect(*link).isEmpty());
}

int RunNotesTests(int argc, char** argv) {
  NotesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "notes_test.moc"
