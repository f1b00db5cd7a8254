// The link properties dialog, driven without a modal loop: Prepare does what showing does, the
// dialog is shown modeless and its buttons are pressed.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVLinkProp.h"
#include "DVLink.h"
#include "DVSQLDravel.h"

using namespace dravel;

namespace {

// ORDERS o joined to CUSTOMER c on CustNo; only o.OrderNo is an output column, so the join's
// field is not one.
struct OrdersAndCustomers {
  // The field callback is set before SetSQL, so the tables named in the statement get their fields
  // when it is read. ORDERS gets three fields, and any other name gets CUSTOMER's two.
  OrdersAndCustomers() {
    designer.OnGetTableFields = [](TCustomDravel*, const QString& name, TDVFieldList& fields) {
      if (name == "ORDERS")
        fields = {{"OrderNo", ftInteger}, {"CustNo", ftInteger}, {"Amount", ftFloat}};
      else
        fields = {{"CustNo", ftInteger}, {"Company", ftString}};
      return true;
    };
    designer.SetSQL(
        "SELECT o.OrderNo FROM ORDERS o INNER JOIN CUSTOMER c ON (o.CustNo = c.CustNo)");
    // The dialog is fetched only after SetSQL has built the diagram. oneDialogPerWorkArea shows
    // that repeated calls for one work area return this same instance.
    dialog = LinkPropDialog(designer.WorkArea());
  }
  // Returns a raw pointer into the work area's link list, which keeps ownership. The index is not
  // checked here.
  TDVLink* Link(int index = 0) const { return designer.WorkArea()->Links()[index].get(); }
  // Maps a diagram link to the parser model's join definition. Tests compare both sides to see
  // that the dialog writes to each of them.
  TDVJoinDef* ModelJoin(int index = 0) const { return designer.JoinDefOf(Link(index)); }
  // Prepare fills the dialog from the link as showing would. show() then opens it modeless, so the
  // test keeps control and can press its buttons.
  void Open(TDVLink* link) {
    dialog->Prepare(link);
    dialog->show();
  }

  TSQLDravel designer;
  // The fixture does not delete the dialog; it is a child of the work area, as
  // oneDialogPerWorkArea checks through parent().
  TfmLinkProp* dialog = nullptr;
};

// The first x past the widget's right edge, used to measure gaps between neighbouring controls.
int RightOf(const QWidget* w) {
  return w->x() + w->width();
}

}  // namespace

class LinkPropTest : public QObject {
  Q_OBJECT

 private slots:
  void oneDialogPerWorkArea();
  void textsNameTheTablesNotTheirAliases();
  void boxesShowTheJoinKind_data();
  void boxesShowTheJoinKind();
  void bothBoxesMakeAFullOuterJoin();
  void cancelChangesNothing();
  void widthAndHeightLimits();
  void layoutFollowsTheWidth_data();
  void layoutFollowsTheWidth();
  void longNamesWidenTheDialog();
  void operatorIsPerLinkButTheJoinIsShared();
  void onlyReadableOperatorsReachTheModel_data();
  void onlyReadableOperatorsReachTheModel();
  void noLinkIsAnError();
};

// A dialog belongs to one work area: it is reused for that area, parented to it, and a second
// designer gets a different one.
void LinkPropTest::oneDialogPerWorkArea() {
  OrdersAndCustomers f;
  QVERIFY(f.designer.WorkArea()->ShowLinkProperties);
  QCOMPARE(LinkPropDialog(f.designer.WorkArea()), f.dialog);
  QCOMPARE(f.dialog->parent(), f.designer.WorkArea());
  TSQLDravel other;
  QVERIFY(LinkPropDialog(other.WorkArea()) != f.dialog);
}

// Texts use the table names ORDERS and CUSTOMER rather than the aliases o and c. The field labels
// show the joined fields, and the combo offers six operators with "=" current.
void LinkPropTest::textsNameTheTablesNotTheirAliases() {
  OrdersAndCustomers f;
  QCOMPARE(f.designer.WorkArea()->Links().size(), size_t(1));
  f.Open(f.Link());
  QCOMPARE(f.dialog->windowTitle(), QString("Link properties"));
  QCOMPARE(f.dialog->laCaption->text(), QString("join tables: ORDERS and CUSTOMER"));
  QCOMPARE(f.dialog->chLeftOuter->text(), QString("Include all from ORDERS"));
  QCOMPARE(f.dialog->chRightOuter->text(), QString("Include all from CUSTOMER"));
  QCOMPARE(f.dialog->laLeftField->text(), QString("CustNo"));
  QCOMPARE(f.dialog->laRightField->text(), QString("CustNo"));
  QCOMPARE(f.dialog->buOK->text(), QString("OK"));
  QCOMPARE(f.dialog->buCancel->text(), QString("Cancel"));
  QVERIFY(f.dialog->buOK->isDefault());
  QCOMPARE(f.dialog->cbConditions->count(), 6);
  QCOMPARE(f.dialog->cbConditions->currentText(), QString("="));
}

// Kind acts as two bits: 1 checks the left box, 2 the right, 3 both. The same number doubles as
// the operator index in the row.
void LinkPropTest::boxesShowTheJoinKind_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("left");
  QTest::addColumn<bool>("right");
  QTest::newRow("inner") << 0 << false << false;
  QTest::newRow("all of the first table") << 1 << true << false;
  QTest::newRow("all of the second table") << 2 << false << true;
  QTest::newRow("full outer") << 3 << true << true;
}

void LinkPropTest::boxesShowTheJoinKind() {
  QFETCH(int, kind);
  QFETCH(bool, left);
  QFETCH(bool, right);
  OrdersAndCustomers f;
  // Boxes left checked by an earlier showing do not carry over.
  f.Open(f.Link());
  // Both boxes are checked and then rejected, so the second Prepare must set them from the join
  // again rather than keep them.
  f.dialog->chLeftOuter->setChecked(true);
  f.dialog->chRightOuter->setChecked(true);
  f.dialog->reject();
  // Join kind and operator index are written straight onto the diagram link, bypassing the dialog,
  // so the next Open has to read them back.
  f.Link()->Join->JoinKind = static_cast<unsigned char>(kind);
  f.Link()->OperatorIndex = kind;
  f.Open(f.Link());
  QCOMPARE(f.dialog->chLeftOuter->isChecked(), left);
  QCOMPARE(f.dialog->chRightOuter->isChecked(), right);
  QCOMPARE(f.dialog->cbConditions->currentIndex(), kind);
}

// Both boxes plus OK give kind 3. It is written to the diagram join and to the model join as
// dvjkFullOuter, and the SQL then uses FULL OUTER JOIN with quoted names and aliases.
void LinkPropTest::bothBoxesMakeAFullOuterJoin() {
  OrdersAndCustomers f;
  QVERIFY(f.ModelJoin());
  f.Open(f.Link());
  QTest::mouseClick(f.dialog->chLeftOuter, Qt::LeftButton);
  QTest::mouseClick(f.dialog->chRightOuter, Qt::LeftButton);
  QTest::mouseClick(f.dialog->buOK, Qt::LeftButton);
  QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
  // Accepting hides the dialog even though it was shown modeless.
  QVERIFY(!f.dialog->isVisible());
  QCOMPARE(int(f.Link()->Join->JoinKind), 3);
  QCOMPARE(f.ModelJoin()->JoinKind, dvjkFullOuter);
  const QString sql = f.designer.GetSQL();
  QVERIFY2(
      sql.contains("FULL OUTER JOIN \"CUSTOMER\" \"c\" ON (\"o\".\"CustNo\" = \"c\".\"CustNo\")"),
      qPrintable(sql));
}

// Cancel after changing the right box and picking operator 5 leaves both link and model at inner
// join with "=".
void LinkPropTest::cancelChangesNothing() {
  OrdersAndCustomers f;
  f.Open(f.Link());
  f.dialog->chRightOuter->setChecked(true);
  f.dialog->cbConditions->setCurrentIndex(5);
  QTest::mouseClick(f.dialog->buCancel, Qt::LeftButton);
  QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
  QCOMPARE(int(f.Link()->Join->JoinKind), 0);
  QCOMPARE(f.Link()->OperatorIndex, 0);
  QCOMPARE(f.ModelJoin()->Operator, std::string("="));
  QCOMPARE(f.ModelJoin()->JoinKind, dvjkInner);
}

// Before Prepare the dialog has its design size of 341 x 156. Prepare widens it to MinWidth.
void LinkPropTest::widthAndHeightLimits() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  TDVTable* a = area->AddTable("A", {{"X", ftInteger}});
  TDVTable* b = area->AddTable("B", {{"Y", ftInteger}});
  TfmLinkProp* dialog = LinkPropDialog(area);
  QCOMPARE(dialog->size(), QSize(341, 156));
  dialog->Prepare(area->AddLink(a, b, a->Item(0), b->Item(0)));
  // Short texts: the floor of 360 pixels decides.
  QCOMPARE(dialog->MinWidth(), 360);
  QCOMPARE(dialog->size(), QSize(360, 156));
  // The height is fixed at 156 and the width cannot go below 360. A request for 200 x 300 gives
  // 360 x 156, and 500 x 100 gives 500 x 156.
  dialog->resize(200, 300);
  QCOMPARE(dialog->size(), QSize(360, 156));
  dialog->resize(500, 100);
  QCOMPARE(dialog->size(), QSize(500, 156));

  struct Case {
    QSize size;
    bool allowed;
  };
  // Any width of at least 360 passes at height 156. A width of 359, or a height of 155 or 157, is
  // refused.
  for (const Case& c : {Case{{360, 156}, true}, Case{{900, 156}, true}, Case{{359, 156}, false},
                        Case{{500, 157}, false}, Case{{500, 155}, false}})
    QVERIFY2(dialog->CanResize(c.size) == c.allowed,
             qPrintable(QString("%1 x %2").arg(c.size.width()).arg(c.size.height())));
}

void LinkPropTest::layoutFollowsTheWidth_data() {
  QTest::addColumn<int>("extra");
  QTest::newRow("at the minimum") << 0;
  // An extra of 101 makes the width odd, so the halvings below round down. With w = 461 the combo
  // sits at (461 - 49) / 2 = 206 and ends at 255, and the right field label starts at (49 + 461) /
  // 2 + 1 = 256.
  QTest::newRow("an odd width") << 101;
}

void LinkPropTest::layoutFollowsTheWidth() {
  QFETCH(int, extra);
  OrdersAndCustomers f;
  f.Open(f.Link());
  TfmLinkProp* d = f.dialog;
  // Every position below is derived from w. The 49-wide combo is centred, the field labels sit one
  // pixel outside it, the boxes sit 4 pixels and the buttons 20 pixels either side of w / 2. The
  // rows are at y 0, 32, 64 and 96.
  d->resize(d->MinWidth() + extra, d->height());
  const int w = d->width();
  QCOMPARE(w, d->MinWidth() + extra);
  QCOMPARE(d->cbConditions->width(), 49);
  QCOMPARE(d->cbConditions->x(), (w - 49) / 2);
  QCOMPARE(RightOf(d->laLeftField), d->cbConditions->x() - 1);
  QCOMPARE(d->laRightField->x(), (49 + w) / 2 + 1);
  QCOMPARE(RightOf(d->chLeftOuter), w / 2 - 4);
  QCOMPARE(d->chRightOuter->x(), w / 2 + 4);
  QCOMPARE(RightOf(d->buOK), w / 2 - 20);
  QCOMPARE(d->buCancel->x(), w / 2 + 20);
  QCOMPARE(d->laCaption->geometry(), QRect(0, 0, w, 25));
  for (QWidget* control :
       {static_cast<QWidget*>(d->laLeftField), static_cast<QWidget*>(d->laRightField)})
    QCOMPARE(control->y(), 32);
  QCOMPARE(d->chLeftOuter->geometry().top(), 64);
  // OK is 75 wide at w / 2 - 95, so it ends at w / 2 - 20, as the RightOf check above requires.
  QCOMPARE(d->buOK->geometry(), QRect(w / 2 - 95, 96, 75, 25));
}

// A long table name and a long field name push MinWidth above the 360 floor, and the dialog takes
// that width.
void LinkPropTest::longNamesWidenTheDialog() {
  TSQLDravel designer;
  TDVWorkArea* area = designer.WorkArea();
  const QString longName = "CUSTOMER_ADDRESS_HISTORY_ARCHIVE_OF_ALL_BRANCHES";
  TDVTable* a = area->AddTable(longName, {{"Identifier_of_the_customer", ftInteger}});
  TDVTable* b = area->AddTable("B", {{"Y", ftInteger}});
  TfmLinkProp* dialog = LinkPropDialog(area);
  dialog->Prepare(area->AddLink(a, b, a->Item(0), b->Item(0)));
  QVERIFY(dialog->MinWidth() > 360);
  QCOMPARE(dialog->width(), dialog->MinWidth());
  const QFontMetrics boxFont(dialog->chLeftOuter->font());
  // A box's width is its caption's advance plus 20. The checks below give MinWidth lower bounds
  // from two boxes, the caption text and two field labels around the combo.
  QCOMPARE(dialog->chLeftOuter->width(),
           boxFont.horizontalAdvance("Include all from " + longName) + 20);
  QVERIFY(dialog->MinWidth() >= 2 * dialog->chLeftOuter->width() + 28);
  QVERIFY(dialog->MinWidth() >=
          QFontMetrics(dialog->laCaption->font()).horizontalAdvance(dialog->laCaption->text()) +
              22);
  QVERIFY(dialog->MinWidth() >= 2 * dialog->laLeftField->width() + 49 + 22);
  // Nothing overlaps and nothing leaves the dialog.
  QVERIFY(dialog->chLeftOuter->x() >= 0);
  QVERIFY(RightOf(dialog->chLeftOuter) < dialog->chRightOuter->x());
  QVERIFY(RightOf(dialog->chRightOuter) <= dialog->width());
  QVERIFY(dialog->laLeftField->x() >= 0);
}

void LinkPropTest::operatorIsPerLinkButTheJoinIsShared() {
  OrdersAndCustomers f;
  TDVWorkArea* area = f.designer.WorkArea();
  TDVTable* orders = f.designer.TableList()->FindByAlias("o");
  TDVTable* customer = f.designer.TableList()->FindByAlias("c");
  // A second link between the same two tables, on other fields, reuses the first link's join
  // object.
  TDVLink* second =
      area->AddLink(orders, customer, orders->FindItem("Amount"), customer->FindItem("Company"));
  QVERIFY(second);
  QCOMPARE(second->Join, f.Link()->Join);
  QVERIFY(f.ModelJoin(1));

  f.Open(f.Link(0));
  f.dialog->cbConditions->setCurrentIndex(5);
  f.dialog->chLeftOuter->setChecked(true);
  // Only link 0 is edited: operator 5 with the left box checked.
  QTest::mouseClick(f.dialog->buOK, Qt::LeftButton);

  // The operator stays per link: index 5 reaches link 0 and its model join as "<>", while link 1
  // keeps "=".
  QCOMPARE(f.Link(0)->OperatorIndex, 5);
  QCOMPARE(f.Link(1)->OperatorIndex, 0);
  QCOMPARE(f.ModelJoin(0)->Operator, std::string("<>"));
  QCOMPARE(f.ModelJoin(1)->Operator, std::string("="));
  // Both links share the diagram's join, and both model joins follow it.
  QCOMPARE(int(f.Link(1)->Join->JoinKind), 1);
  QCOMPARE(f.ModelJoin(0)->JoinKind, dvjkLeftOuter);
  QCOMPARE(f.ModelJoin(1)->JoinKind, dvjkLeftOuter);
  // Reopening link 1 shows the shared left box checked next to link 1's own "=".
  f.Open(f.Link(1));
  QVERIFY(f.dialog->chLeftOuter->isChecked());
  QCOMPARE(f.dialog->cbConditions->currentText(), QString("="));
}

// Typed text counts only if it is a listed operator, with surrounding blanks ignored, as " >= "
// gives 3. Anything else, even empty text, leaves the index chosen before, 2.
void LinkPropTest::onlyReadableOperatorsReachTheModel_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("index");
  QTest::newRow("a listed operator") << "<>" << 5;
  QTest::newRow("blanks around it") << " >= " << 3;
  QTest::newRow("LIKE is not a link operator") << "LIKE" << 2;
  QTest::newRow("reversed") << "=<" << 2;
  QTest::newRow("a condition of its own") << "= c.CustNo OR 1 =" << 2;
  QTest::newRow("a closing parenthesis") << "=) UNION SELECT * FROM T WHERE (1" << 2;
  QTest::newRow("nothing") << "" << 2;
}

void LinkPropTest::onlyReadableOperatorsReachTheModel() {
  QFETCH(QString, typed);
  QFETCH(int, index);
  OrdersAndCustomers f;
  // The link starts with "<" chosen from the list.
  f.Open(f.Link());
  // Index 2 is chosen first so that rejected text can be seen falling back to it; the fallback is
  // this earlier choice.
  f.dialog->cbConditions->setCurrentIndex(2);
  QTest::mouseClick(f.dialog->buOK, Qt::LeftButton);
  QCOMPARE(f.ModelJoin()->Operator, std::string("<"));

  f.Open(f.Link());
  // Selecting all and deleting clears the edit, so currentText equals exactly the typed
  // characters.
  QLineEdit* edit = f.dialog->cbConditions->lineEdit();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, typed);
  QCOMPARE(f.dialog->cbConditions->currentText(), typed);
  QTest::mouseClick(f.dialog->buOK, Qt::LeftButton);

  // The model's operator and the SQL are checked against the list text for the resulting index,
  // never against the typed text.
  const QString expected = LinkOperatorText(index);
  QCOMPARE(f.Link()->OperatorIndex, index);
  QCOMPARE(QString::fromStdString(f.ModelJoin()->Operator), expected);
  QCOMPARE(f.dialog->cbConditions->count(), 6);  // typed text never becomes an item
  const QString sql = f.designer.GetSQL();
  // The ON clause must end its line right after the right field, so nothing typed can carry on the
  // condition.
  QVERIFY2(sql.contains("ON (\"o\".\"CustNo\" " + expected + " \"c\".\"CustNo\")\r\n"),
           qPrintable(sql));
  // What the model writes reads back as the same statement.
  TSQLDravel reader;
  // A fresh designer parses the generated SQL and must produce the identical text again.
  reader.SetSQL(sql);
  QVERIFY(reader.Parser().Success());
  QCOMPARE(reader.GetSQL(), sql);
}

void LinkPropTest::noLinkIsAnError() {
  // A dialog built without a work area: Prepare with no link throws std::invalid_argument with the
  // message "Invalid link".
  TfmLinkProp dialog;
  try {
    dialog.Prepare(nullptr);
    QFAIL("no error");
  } catch (const std::invalid_argument& e) {
    QCOMPARE(QString(e.what()), QString("Invalid link"));
  }
  // OK without a link changes nothing and still closes.
  dialog.show();
  QTest::mouseClick(dialog.buOK, Qt::LeftButton);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

int RunLinkPropTests(int argc, char** argv) {
  // main runs this together with the other test runners. qExec returns non-zero when a test fails.
  LinkPropTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "link_prop_test.moc"
