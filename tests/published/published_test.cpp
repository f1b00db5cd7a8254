// The component's published properties: defaults, write rules and the saving rule, on the
// offscreen platform.
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "DVWorkArea.h"
#include "DVSQLDravel.h"
#include "DVSelectPanel.h"

using namespace dravel;

namespace {

using Flags = TSQLDravel::TDVVisibleTabFlags;

// The designer with its own criteria editors, which keep their condition rows over the WHERE
// tree through a change of operators; the test only notes when it is told.
class OperatorCallsDravel : public TSQLDravel {
 public:
  // Each override records its call and then defers to the base class, so the designer behaves as
  // usual. The list shows the order of the two notifications.
  void OperatorsChanging() override {
    calls << "changing";
    TSQLDravel::OperatorsChanging();
  }
  void OperatorsChanged() override {
    calls << "changed";
    TSQLDravel::OperatorsChanged();
  }
  QStringList calls;
};

// Builds one entry of the Operators property as a map with the keys Caption, Name and Count.
QVariantMap Operator(const QString& caption, const QString& name, int count = 1) {
  return {{"Caption", caption}, {"Name", name}, {"Count", count}};
}

}  // namespace

class PublishedTest : public QObject {
  Q_OBJECT

 private slots:
  void fixedTexts();
  void tabHeightRules();
  void tabHeightBeforeTheFirstLayout();
  void visibleTabs_data();
  void visibleTabs();
  void noTabsLeaveTheWorkAreaAlone();
  void commaText_data();
  void commaText();
  void wordListsSavingRule_data();
  void wordListsSavingRule();
  void optionsSavingRule_data();
  void optionsSavingRule();
  void writingOperatorsKeepsConditionsByName();
  void settingsObjectsAreCopiedIntoTheOwnOnes();
  void parserErrorEventIsTheParsers();
};

// The setProperty calls report success, but _Version and About keep their fixed texts and are
// never stored, while Operators is.
void PublishedTest::fixedTexts() {
  TSQLDravel designer;
  QVERIFY(designer.setProperty("_Version", "9.99"));
  QVERIFY(designer.setProperty("About", "written"));
  QCOMPARE(designer.property("_Version").toString(), QString("2.01"));
  QCOMPARE(designer.property("About").toString(), QString());
  QVERIFY(!designer.IsPropertyStored("_Version"));
  QVERIFY(!designer.IsPropertyStored("About"));
  QVERIFY(designer.IsPropertyStored("Operators"));
}

// Tab height starts at 170 and is then not stored. A set value is taken only if it is above 170:
// 200 applies, while 150, and later 170, are ignored.
void PublishedTest::tabHeightRules() {
  TSQLDravel designer;
  designer.resize(300, 500);
  designer.show();
  QVERIFY(QTest::qWaitForWindowExposed(&designer));
  QCOMPARE(designer.TabHeight(), 170);
  QVERIFY(!designer.IsPropertyStored("TabHeight"));

  designer.setProperty("TabHeight", 200);
  QCOMPARE(designer.PageCtrl()->height(), 200);
  QCOMPARE(designer.TabHeight(), 200);
  designer.setTabHeight(150);  // not above 170
  QCOMPARE(designer.PageCtrl()->height(), 200);
  QVERIFY(designer.IsPropertyStored("TabHeight"));

  // The user drags the splitter down until the tab area is 120 high.
  QSplitter* splitter = designer.Splitter();
  QWidget* handle = splitter->handle(splitter->indexOf(designer.PageCtrl()));
  // The press is at the handle's centre. Dragging it 80 pixels down shrinks the 200-high tab area
  // to 200 - 80 = 120, and a height from the splitter makes the property stored even though it is
  // below 170.
  const QPoint grip(handle->width() / 2, handle->height() / 2);
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  QTest::mouseMove(handle, grip + QPoint(0, 80));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 80));
  QCOMPARE(designer.PageCtrl()->height(), 120);
  QCOMPARE(designer.TabHeight(), 120);
  designer.setTabHeight(170);  // 170 is not above 170
  QCOMPARE(designer.TabHeight(), 120);
  QVERIFY(designer.IsPropertyStored("TabHeight"));

  // A hidden tab area still reports the height it had.
  designer.SetVisibleTabs({});
  QCOMPARE(designer.TabHeight(), 120);
}

// Before the first layout, TabHeight reports the value set, and showing the designer applies it to
// the page control.
void PublishedTest::tabHeightBeforeTheFirstLayout() {
  TSQLDravel designer;
  designer.resize(300, 500);
  QCOMPARE(designer.TabHeight(), 170);
  designer.setTabHeight(220);
  QCOMPARE(designer.TabHeight(), 220);
  designer.show();
  QVERIFY(QTest::qWaitForWindowExposed(&designer));
  QCOMPARE(designer.PageCtrl()->height(), 220);
}

// Bit n of tabs shows page n: Criterions 0, Selection 1, GroupCriterions 2, Sorting 3. If the
// active page's tab is hidden, the next visible page forward becomes active, wrapping past page 3,
// as 3 goes on to 1.
void PublishedTest::visibleTabs_data() {
  QTest::addColumn<int>("active");
  QTest::addColumn<int>("tabs");
  QTest::addColumn<int>("expectedActive");

  QTest::newRow("only Sorting while Selection is active") << 1 << int(TSQLDravel::dvtSorting) << 3;
  QTest::newRow("the active page stays when its tab shows")
      << 1 << int(TSQLDravel::dvtCriterions | TSQLDravel::dvtSelection) << 1;
  QTest::newRow("search goes round past the last page")
      << 3 << int(TSQLDravel::dvtSelection | TSQLDravel::dvtGroupCriterions) << 1;
  QTest::newRow("search goes forward first")
      << 1 << int(TSQLDravel::dvtCriterions | TSQLDravel::dvtGroupCriterions) << 2;
  QTest::newRow("no tabs, no active page") << 2 << 0 << -1;
  // An active page of -1: every tab was hidden before, so no page was active.
  QTest::newRow("from no tabs, a tab shown leaves no page active")
      << -1 << int(TSQLDravel::dvtSelection) << -1;
  QTest::newRow("from no tabs, three tabs shown leave no page active")
      << -1
      << int(TSQLDravel::dvtSelection | TSQLDravel::dvtGroupCriterions | TSQLDravel::dvtSorting)
      << -1;
  // The page control rests on one page when all four tabs show.
  QTest::newRow("from no tabs, every tab shown") << -1 << 0xF << 0;
}

void PublishedTest::visibleTabs() {
  QFETCH(int, active);
  QFETCH(int, tabs);
  QFETCH(int, expectedActive);
  TSQLDravel designer;
  QTabWidget* pages = designer.PageCtrl();
  // A negative row start hides every tab first, which leaves no page active before the write.
  if (active >= 0)
    pages->setCurrentIndex(active);
  else
    designer.SetVisibleTabs({});
  // Pages made active by the setter are not reloaded: the page-change signal stays silent.
  QSignalSpy pageChanges(pages, &QTabWidget::currentChanged);

  // The flag set is rebuilt from the row's bits and written through the property system.
  QVERIFY(designer.setProperty("VisibleTabs", QVariant::fromValue(Flags::fromInt(tabs))));

  QCOMPARE(int(designer.VisibleTabs().ToByte()), tabs);
  for (int page = 0; page < 4; ++page)
    QCOMPARE(pages->isTabVisible(page), (tabs & (1 << page)) != 0);
  QCOMPARE(designer.ActivePageIndex(), expectedActive);
  if (expectedActive >= 0) QCOMPARE(pages->currentIndex(), expectedActive);
  // Only the active page shows what it holds; without one, none does.
  for (int page = 0; page < 4; ++page)
    QCOMPARE(!pages->widget(page)->isHidden(), page == expectedActive);
  // No currentChanged signal may fire, even when the setter changes the active page.
  QCOMPARE(pageChanges.count(), 0);
  // The page control is hidden only when no tab shows. The property is stored whenever the set is
  // not all four tabs, 0xF.
  QCOMPARE(!pages->isHidden(), tabs != 0);
  QCOMPARE(designer.IsPropertyStored("VisibleTabs"), tabs != 0xF);
}

// With every tab hidden, the work area fills the whole splitter height and the splitter handle
// disappears.
void PublishedTest::noTabsLeaveTheWorkAreaAlone() {
  TSQLDravel designer;
  designer.resize(300, 400);
  designer.show();
  QVERIFY(QTest::qWaitForWindowExposed(&designer));
  QSplitter* splitter = designer.Splitter();
  QWidget* handle = splitter->handle(splitter->indexOf(designer.PageCtrl()));
  QVERIFY(handle->isVisible());

  designer.SetVisibleTabs({});
  QTRY_COMPARE(designer.WorkArea()->height(), splitter->height());
  QVERIFY(!designer.PageCtrl()->isVisible());
  QVERIFY(!handle->isVisible());

  // Showing a tab again brings the tab area and its splitter back, with no page active until
  // the user picks the tab.
  designer.SetVisibleTabs({dravel::dvtSelection});
  QVERIFY(designer.PageCtrl()->isVisible());
  QVERIFY(handle->isVisible());
  QCOMPARE(designer.ActivePageIndex(), -1);
  QTRY_VERIFY(designer.WorkArea()->height() < splitter->height());
  QTabBar* bar = designer.PageCtrl()->tabBar();
  // Clicking tab 1, Selection, is what makes page 1 active and shows the select panel.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  QCOMPARE(designer.ActivePageIndex(), 1);
  QVERIFY(designer.SelectPanel()->isVisible());
}

// An item with a blank, comma or double quote is wrapped in double quotes, with inner quotes
// doubled. Empty items stay as nothing between commas, and each row is checked in both directions.
void PublishedTest::commaText_data() {
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QString>("text");
  QTest::newRow("plain items") << QStringList{"AVG", "COUNT"} << "AVG,COUNT";
  QTest::newRow("a blank") << QStringList{"NOT LIKE", "IN"} << "\"NOT LIKE\",IN";
  QTest::newRow("a comma") << QStringList{"A,B", "C"} << "\"A,B\",C";
  QTest::newRow("a double quote") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
  QTest::newRow("an empty item") << QStringList{"A", "", "B"} << "A,,B";
  QTest::newRow("no items") << QStringList{} << "";
}

void PublishedTest::commaText() {
  QFETCH(QStringList, items);
  QFETCH(QString, text);
  QCOMPARE(QuotedCommaText(items), text);
  QCOMPARE(SplitCommaText(text), items);
}

void PublishedTest::wordListsSavingRule_data() {
  QTest::addColumn<QString>("property");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<bool>("stored");
  // Aggregates and Functions stay unstored only when they equal this sorted list exactly. Another
  // order, letter case or item count makes them stored.
  const QStringList sorted{"AVG", "COUNT", "MAX", "MIN", "SUM"};
  for (const char* name : {"Aggregates", "Functions"}) {
    const QByteArray tag(name);
    QTest::newRow(tag + ": default items unsorted")
        << name << QStringList{"SUM", "MIN", "MAX", "AVG", "COUNT"} << true;
    QTest::newRow(tag + ": the sorted default") << name << sorted << false;
    QTest::newRow(tag + ": other letter case")
        << name << QStringList{"avg", "count", "max", "min", "sum"} << true;
    // Without quoting this list's comma text would equal the default's.
    QTest::newRow(tag + ": an item with a comma")
        << name << QStringList{"AVG,COUNT", "MAX", "MIN", "SUM"} << true;
    QTest::newRow(tag + ": one more") << name << (sorted + QStringList{"UPPER"}) << true;
  }
  // The Keywords default is taken from a fresh designer, and reversing it is enough to make the
  // property stored.
  TSQLDravel fresh;
  QStringList keywords = fresh.Keywords();
  QTest::newRow("Keywords: as loaded") << "Keywords" << keywords << false;
  std::reverse(keywords.begin(), keywords.end());
  QTest::newRow("Keywords: reversed") << "Keywords" << keywords << true;
}

void PublishedTest::wordListsSavingRule() {
  QFETCH(QString, property);
  QFETCH(QStringList, items);
  QFETCH(bool, stored);
  TSQLDravel designer;
  QVERIFY(!designer.IsPropertyStored(property));  // as loaded
  const QByteArray name = property.toLatin1();
  QVERIFY(designer.setProperty(name, items));
  // Reading the property back gives the items in the order written; they are not sorted.
  QCOMPARE(designer.property(name).toStringList(), items);  // copied in the given order
  QCOMPARE(designer.IsPropertyStored(property), stored);
  // A reset through the meta-property restores the default, so the property is no longer stored.
  designer.metaObject()->property(designer.metaObject()->indexOfProperty(name)).reset(&designer);
  QVERIFY(!designer.IsPropertyStored(property));
}

// Only [dvoRowSelect] counts as the default. The empty set and every other combination are stored.
void PublishedTest::optionsSavingRule_data() {
  QTest::addColumn<int>("options");
  QTest::addColumn<bool>("stored");
  QTest::newRow("[]") << 0 << true;
  QTest::newRow("[dvoRowSelect]") << int(TSQLDravel::dvoRowSelect) << false;
  QTest::newRow("[dvoRowSelect, dvoShowFieldTypes]")
      << int(TSQLDravel::dvoRowSelect | TSQLDravel::dvoShowFieldTypes) << true;
  QTest::newRow("[dvoDragFieldName]") << int(TSQLDravel::dvoDragFieldName) << true;
}

void PublishedTest::optionsSavingRule() {
  QFETCH(int, options);
  QFETCH(bool, stored);
  TSQLDravel designer;
  QVERIFY(designer.setProperty("Options",
                               QVariant::fromValue(TSQLDravel::TDVOptionFlags::fromInt(options))));
  QCOMPARE(int(designer.Options().ToByte()), options);
  // Contains agrees with the matching bit of the integer the flags were built from.
  QCOMPARE(designer.Options().Contains(dravel::dvoShowFieldTypes),
           (options & TSQLDravel::dvoShowFieldTypes) != 0);
  QCOMPARE(designer.IsPropertyStored("Options"), stored);
}

void PublishedTest::writingOperatorsKeepsConditionsByName() {
  OperatorCallsDravel designer;
  designer.SetSQL("SELECT T.A FROM T WHERE (T.A = 1) AND (T.A LIKE 'x%') AND (T.A <> 2)");
  QCOMPARE(designer.Parser().WhereItems().Count(), 3);

  // Same names for "=" and "<>", new captions; LIKE is gone.
  const QVariantList operators{Operator("!=", "<>"), Operator("EQ", "="),
                               Operator("IS NULL", "IS NULL", 0)};
  QVERIFY(designer.setProperty("Operators", operators));

  // One write of the property sends exactly one "changing" and then one "changed".
  QCOMPARE(designer.calls, QStringList({"changing", "changed"}));
  const TDVWhereItems& where = designer.Parser().WhereItems();
  QCOMPARE(where.Items(0)->OperatorName, std::string("EQ"));  // by name
  QCOMPARE(where.Items(1)->OperatorName, std::string("!="));  // the first operator
  QCOMPARE(where.Items(2)->OperatorName, std::string("!="));  // by name
  // The designer was never shown, so no editor held rows: the model itself kept its values.
  QVERIFY2(designer.GetSQL().contains("\"T\".\"A\" EQ 1"), qPrintable(designer.GetSQL()));
  QVERIFY2(designer.GetSQL().contains("\"T\".\"A\" != 2"), qPrintable(designer.GetSQL()));
  const TDVOperators& now = designer.Operators();
  QCOMPARE(now.Count(), 3);
  // The third entry keeps its Count of 0, and the getter returns the three entries in the order
  // written.
  QCOMPARE(now.Items(2)->Count, 0);
  QCOMPARE(designer.property("Operators").toList().size(), 3);
  QCOMPARE(designer.property("Operators").toList()[1].toMap().value("Caption").toString(),
           QString("EQ"));

  // The parser's own collection is not copied onto itself, and nobody is told.
  designer.calls.clear();
  designer.SetOperators(designer.Parser().Operators());
  QVERIFY(designer.calls.isEmpty());
  QCOMPARE(designer.Operators().Count(), 3);
}

void PublishedTest::settingsObjectsAreCopiedIntoTheOwnOnes() {
  TSQLDravel designer;
  TDVPalette palette;
  // The palette's values are copied into the designer's own palette. Only the two colours set here
  // are stored, and an unchanged one such as TableClient is not.
  palette.SetActiveCaption(TDVColor::FromRgb(1, 2, 3));
  palette.SetProcClient(TDVColor::FromSystem(dvscButtonFace));
  designer.SetPalette(palette);
  QCOMPARE(designer.Palette().ActiveCaption(), TDVColor::FromRgb(1, 2, 3));
  QVERIFY(&designer.Palette() != &palette);
  QVERIFY(designer.IsPropertyStored("PaletteActiveCaption"));
  QVERIFY(designer.IsPropertyStored("PaletteProcClient"));
  QVERIFY(!designer.IsPropertyStored("PaletteTableClient"));
  QCOMPARE(designer.property("PaletteActiveCaption").value<QColor>(), QColor(1, 2, 3));
  // A reset brings back the system colour, which no colour value could.
  designer.resetPaletteProcClient();
  QCOMPARE(designer.Palette().ProcClient(), TDVColor::FromSystem(dvscInfoBackground));

  TDVStyle style;
  // A nested object-style setting is published flat, as StyleObjectStyleBorderKind.
  style.SetButtonStyle(dravel::dvsRaise);
  style.ObjectStyle().SetBorderKind(dravel::dvkSunken);
  designer.SetStyle(style);
  QCOMPARE(designer.property("StyleButtonStyle").toInt(), int(TSQLDravel::dvsRaise));
  QCOMPARE(designer.property("StyleObjectStyleBorderKind").toInt(), int(TSQLDravel::dvkSunken));
  QVERIFY(designer.IsPropertyStored("StyleButtonStyle"));
  QVERIFY(!designer.IsPropertyStored("StyleObjectStyleFlat"));

  TDVScriptFormat format;
  format.KeywordsFormat = dravel::dvfmLowerCase;
  designer.SetScriptFormat(format);
  designer.setQuoteIdentifiers(false);
  // The field callback gives table T its column A so that the statement can be read. The expected
  // text shows lowercase keywords and unquoted identifiers.
  designer.OnGetTableFields = [](TCustomDravel*, const QString&, TDVFieldList& fields) {
    fields = {{"A", ftInteger}};
    return true;
  };
  designer.SetSQL("SELECT T.A FROM T");
  QCOMPARE(designer.GetSQL(), QString("select \r\n  T.A\r\nfrom\r\n  T\r\n"));
  QVERIFY(designer.IsPropertyStored("ScriptFormatKeywordsFormat"));
  QVERIFY(!designer.IsPropertyStored("ScriptFormatFunctionsFormat"));
  QVERIFY(designer.IsPropertyStored("QuoteIdentifiers"));
}

// The designer starts with no parser error handler. Setting one installs it on the parser itself,
// which passes itself as sender and the token it stopped at, NATURAL here.
void PublishedTest::parserErrorEventIsTheParsers() {
  TSQLDravel designer;
  QVERIFY(!designer.OnParserError());
  QString token;
  designer.SetOnParserError(
      [&](TDVSelectParser* sender, const std::string&, const std::string& t, int, int) {
        QCOMPARE(sender, &designer.Parser());
        token = QString::fromStdString(t);
      });
  QVERIFY(designer.Parser().OnParserError);
  designer.SetSQL("SELECT T.A FROM T NATURAL JOIN U");
  QVERIFY(!designer.Parser().Success());
  QCOMPARE(token, QString("NATURAL"));
}

int RunPublishedTests(int argc, char** argv) {
  // Called by main as one of its test runners. qExec returns non-zero when a test fails.
  PublishedTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "published_test.moc"
