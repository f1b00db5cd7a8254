// The criterion rows on their own: a host that measures every character alike stands in for the
// panel, so widths and places can be checked to the pixel.
#include <QtTest>

#include "DVCriterionRows.h"

using namespace dravel;

namespace {

constexpr int kBold = 7;     // pixels per character of a caption
constexpr int kRegular = 5;  // pixels per character of the words between values

// Owns both the parser and the row tree, so every row the tests make sits under `root` and every
// condition lands in the parser's WHERE or HAVING list, whichever `having_` selects.
class Host : public TDVRowHost {
 public:
  // The root row is made before any test code runs and is captioned "All"; `having` fixes for the
  // host's whole life which list of the parser conditions go to.
  explicit Host(bool having = false) : having_(having) {
    root = rows_.Add();
    root->SetGroupCaption("All");
  }
  // The override is const, so it can hand out a non-const parser only because `parser_` is
  // mutable.
  TDVSelectParser* Parser() const override { return &parser_; }
  bool IsHaving() const override { return having_; }
  // Every character costs the same, so widths are easy to predict: "1." in bold is 14 pixels and a
  // three-letter word in the regular font is 15.
  int TextExtent(const std::string& text, bool bold) const override {
    return static_cast<int>(text.size()) * (bold ? kBold : kRegular);
  }
  TDVCriterionRows& Rows() override { return rows_; }

  TDVCriterions& Items() const {
    // The cast gives both branches of ?: the same reference type, so either list can be returned
    // as `TDVCriterions&`.
    return having_ ? static_cast<TDVCriterions&>(parser_.HavingItems()) : parser_.WhereItems();
  }
  // A new condition under a group row, linked to a new model condition, as the panel adds one.
  TDVCriterionRow* AddCondition(TDVCriterionRow* group) {
    // A group other than the root must already be linked to a model condition; its `Criterion()`
    // is dereferenced to add the nested one.
    TDVCriterionRow* row = group->Rows().Add();
    row->SetCriterion(group->IsRoot() ? Items().Add() : group->Criterion()->Criterions().Add());
    return row;
  }
  void Load(const std::string& sql) {
    // A failed parse stops the test here with the SQL text as the message.
    parser_.SetSQL(sql);
    QVERIFY2(parser_.Success(), sql.c_str());
    // The old rows are cleared first so that a second Load rebuilds the tree rather than appending
    // to it.
    root->Rows().Clear();
    BuildRows(root->Rows(), Items(), having_);
  }
  TDVOperator* Op(const std::string& caption) const {
    // Null when the parser's operators have no entry with that caption.
    return parser_.Operators().FindByCaption(caption);
  }
  std::string Sql() const { return Items().GetSQL(); }

  mutable TDVSelectParser parser_;
  TDVCriterionRow* root;

 private:
  bool having_;
  // The host passes itself to the root collection, which is how rows reach `TextExtent`, `Parser`
  // and `IsHaving`.
  TDVCriterionRows rows_{this, nullptr};
};

// Hidden buttons are listed as "-" so a layout compares as a whole, with hidden slots kept in
// their places.
QStringList Captions(const TDVCriterionRow* row) {
  QStringList list;
  for (int i = 0; i < row->ButtonCount(); ++i)
    list << (row->Button(i)->IsHidden() ? QString("-")
                                        : QString::fromStdString(row->Button(i)->Caption));
  return list;
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Nine spaces is the caption an empty text shows, as the empty-field case checks; in bold it
// measures 9 × 7 = 63 pixels.
const QString kBlank = QString(9, ' ');

}  // namespace

// QtTest runs the private slots in order, and each slot ending in _data supplies the table of rows
// for the slot of the same name.
class RowsTest : public QObject {
  Q_OBJECT

 private slots:
  void rootRowIsABlankNumberedGroup();
  void newConditionLayout_data();
  void newConditionLayout();
  void operatorSwitchKeepsValuesByPosition();
  void captionsAreShortenedOnOneLine_data();
  void captionsAreShortenedOnOneLine();
  void numberingAndDisplayOrder();
  void fieldAndValueEditsReachTheModel();
  void aggregatesWrapAndUnwrapTheOperand();
  void buildingFromTheModel_data();
  void buildingFromTheModel();
  void conditionWithUnknownOperatorShowsNone();
  void aListReadFromTextIsEditedAsOneValue();
  void replacedOperatorsAreFoundByName();
  void renamingATableInTheTexts();
  void composeCopyIsOneLevelDeeper();
};

void RowsTest::rootRowIsABlankNumberedGroup() {
  Host host;
  // The root carries no number, only one space, which still takes the width of one bold character.
  QCOMPARE(Q(host.root->NumberText()), QString(" "));
  QVERIFY(host.root->IsGroup());
  QVERIFY(host.root->Expanded());
  QCOMPARE(host.root->Indent(), kIndentStep);
  // Number: " " measured bold plus a row height; the kind link follows after the gap.
  QCOMPARE(host.root->Button(0)->Width, kBold + kRowHeight);
  // Worked: Left = kIndentStep + (7 + kRowHeight) + kButtonGap, the root's indent plus the number
  // button and one gap.
  QCOMPARE(host.root->Button(1)->Left, kIndentStep + kBold + kRowHeight + kButtonGap);
  // The four hidden slots are the aggregates, the operator and the value, which a group row never
  // shows.
  QCOMPARE(Captions(host.root), (QStringList{" ", "All", "-", "-", "-", "-"}));
}

void RowsTest::newConditionLayout_data() {
  QTest::addColumn<bool>("having");
  QTest::addColumn<QStringList>("captions");
  // Under WHERE both aggregate slots (1 and 4) are hidden; under HAVING they show as blank
  // buttons.
  QTest::newRow("where") << false << QStringList{"1.", "-", kBlank, "=", "-", kBlank};
  QTest::newRow("having") << true << QStringList{"1.", kBlank, kBlank, "=", kBlank, kBlank};
}

void RowsTest::newConditionLayout() {
  QFETCH(bool, having);
  QFETCH(QStringList, captions);
  Host host(having);
  TDVCriterionRow* row = host.AddCondition(host.root);
  QCOMPARE(Captions(row), captions);
  // One step deeper than the root, which sits at one step.
  QCOMPARE(row->Indent(), 2 * kIndentStep);
  // Each shown button starts 5 pixels after the one before.
  int x = row->Button(0)->Right() + kButtonGap;
  for (int i = 1; i < row->ButtonCount(); ++i) {
    if (row->Button(i)->IsHidden()) continue;
    QCOMPARE(row->Button(i)->Left, x);
    // Every shown button is measured bold: "=" takes 7 pixels and a blank caption 63.
    QCOMPARE(row->Button(i)->Width, kBold * static_cast<int>(row->Button(i)->Caption.size()));
    x = row->Button(i)->Right() + kButtonGap;
  }
  // Exactly one model condition was made, in whichever list the host uses.
  QCOMPARE(host.parser_.WhereItems().Count() + host.parser_.HavingItems().Count(), 1);
  QCOMPARE(Q(row->Criterion()->OperatorName), QString("="));
}

void RowsTest::operatorSwitchKeepsValuesByPosition() {
  Host host;
  TDVCriterionRow* row = host.AddCondition(host.root);
  row->SetValueText(0, "10");

  row->SetOperator(host.Op("IS NULL"));
  // IS NULL takes no value, so only the number, the two aggregates, the field and the operator
  // remain.
  QCOMPARE(row->ButtonCount(), 5);
  QVERIFY(row->Values().empty());
  QCOMPARE(Q(row->Criterion()->OperatorName), QString("IS NULL"));

  row->SetOperator(host.Op("BETWEEN"));
  // Values start blank because IS NULL dropped the earlier "10".
  QCOMPARE(Captions(row), (QStringList{"1.", "-", kBlank, "BETWEEN", "-", kBlank, kBlank}));
  // The gap between two values holds the Relate word in the regular font.
  const TDVControl* first = row->Button(5);
  // Worked: three regular characters are 15 pixels, so the second value starts 15 + kButtonGap
  // after the first ends.
  QCOMPARE(row->Button(6)->Left, first->Right() + 3 * kRegular + kButtonGap);

  row->SetValueText(0, "10");
  row->SetValueText(1, "100");
  row->SetOperator(host.Op("="));
  // Switching to an operator with one value keeps the values by position: "10" stays and "100"
  // goes.
  QCOMPARE(row->Values(), (std::vector<std::string>{"10"}));
  QCOMPARE(row->ButtonCount(), 6);
  QCOMPARE(Q(row->Button(5)->Caption), QString("10"));
}

void RowsTest::captionsAreShortenedOnOneLine_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");
  QTest::newRow("empty") << "" << kBlank;
  QTest::newRow("thirty") << QString(30, 'a') << QString(30, 'a');
  // Thirty letters are kept; from the thirty-first on, the rest becomes "...".
  QTest::newRow("thirty-one") << QString(31, 'b') << QString(30, 'b') + "...";
  // Letters are counted, not the bytes that encode them; no letter is cut in two.
  QTest::newRow("thirty accented") << QString(30, QChar(0xE9)) << QString(30, QChar(0xE9));
  QTest::newRow("thirty-one accented")
      << QString(29, 'c') + QString(2, QChar(0xE9)) << QString(29, 'c') + QChar(0xE9) + "...";
  // Here too there are 29 + 2 = 31 letters, so one of the two four-byte characters is kept whole
  // before "...".
  QTest::newRow("beyond the basic plane")
      << QString(29, 'd') + QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80")
      << QString(29, 'd') + QString::fromUtf8("\xF0\x9F\x98\x80") + "...";
  // Carriage return and line feed each become one space, so the caption stays on one line.
  QTest::newRow("line breaks") << "a\r\nb"
                               << "a  b";
}

void RowsTest::captionsAreShortenedOnOneLine() {
  QFETCH(QString, text);
  QFETCH(QString, caption);
  Host host;
  TDVCriterionRow* row = host.AddCondition(host.root);
  row->SetFieldText(text.toStdString());
  row->Layout(row->Indent());
  QCOMPARE(Q(row->Button(dvbField)->Caption), caption);
  // The row and the model keep the whole text.
  QCOMPARE(Q(row->FieldText()), text);
  QCOMPARE(Q(row->Criterion()->Expression().Text()), text);
}

void RowsTest::numberingAndDisplayOrder() {
  Host host;
  host.Load(
      "SELECT a.x FROM a WHERE (a.x = 1) AND ((a.y = 2) OR (a.y = 3) OR ((a.z = 4) AND (a.z = 5)))"
      " AND (a.w = 6)");
  TDVCriterionRow* root = host.root;
  QCOMPARE(root->Rows().Count(), 3);
  TDVCriterionRow* first = root->Rows().Items(0);
  TDVCriterionRow* group = root->Rows().Items(1);
  TDVCriterionRow* inner = group->Rows().Items(2);
  TDVCriterionRow* last = root->Rows().Items(2);
  // An OR group is captioned "Any" where the AND root shows "All".
  QCOMPARE(Q(group->GroupCaption()), QString("Any"));
  QCOMPARE(Q(inner->Rows().Items(0)->NumberText()), QString("2.3.1."));
  QCOMPARE(Q(inner->Rows().Items(1)->NumberText()), QString("2.3.2."));
  // Indents grow one step per level: root 1, first 2, group children 3, inner children 4.
  QCOMPARE(inner->Rows().Items(1)->Indent(), 4 * kIndentStep);

  // Walk the whole tree down and back up.
  QList<TDVCriterionRow*> down;
  // NextRow visits a group before its children, so the list is root, first, group, y=2, y=3,
  // inner, z=4, z=5, last.
  for (TDVCriterionRow* r = root; r; r = r->NextRow()) down << r;
  QCOMPARE(down.size(), 9);
  QCOMPARE(down[1], first);
  QCOMPARE(down[2], group);
  QCOMPARE(down[8], last);
  for (int i = 8; i > 0; --i) QCOMPARE(down[i]->PriorRow(), down[i - 1]);
  QCOMPARE(root->PriorRow(), nullptr);
  QCOMPARE(last->NextRow(), nullptr);
  // Worked: the last row, ninth in the walk, sits at 8 × kRowHeight.
  for (int i = 0; i < down.size(); ++i) QCOMPARE(down[i]->RowTop(), i * kRowHeight);

  // A collapsed group hides its rows from every walk.
  group->SetExpanded(false);
  // Collapsing blanks the group's caption button.
  QCOMPARE(Q(group->Button(1)->Caption), QString(" "));
  QCOMPARE(group->NextRow(), last);
  QCOMPARE(last->PriorRow(), group);
  // A hidden row has no top; `last` moves up to the fourth place, after root, first and group.
  QCOMPARE(inner->RowTop(), -1);
  QCOMPARE(last->RowTop(), 3 * kRowHeight);
}

void RowsTest::fieldAndValueEditsReachTheModel() {
  Host host;
  TDVCriterionRow* row = host.AddCondition(host.root);
  row->SetFieldText("o.Total");
  row->SetOperator(host.Op("BETWEEN"));
  row->SetValueText(1, "100");
  const TDVCriterion* c = row->Criterion();
  QCOMPARE(Q(c->Expression().Text()), QString("o.Total"));
  // Text typed into the field becomes a plain expression node, not a parsed field reference.
  QCOMPARE(int(c->Expression().Kind()), int(dvekExpression));
  // The first value was never edited: the model holds an empty node for it.
  QCOMPARE(c->Values().Count(), 2);
  row->SetValueText(0, "10");
  // The model prints the list word, then each condition indented by two spaces, with CR LF line
  // ends.
  QCOMPARE(Q(host.Sql()), QString("WHERE\r\n  (o.Total BETWEEN 10 AND 100)\r\n"));

  // Texts of an unlinked row never reach a model.
  TDVCriterionRow* loose = host.root->Rows().Add();
  loose->SetFieldText("x");
  QCOMPARE(host.parser_.WhereItems().Count(), 1);
}

void RowsTest::aggregatesWrapAndUnwrapTheOperand() {
  Host host(true);
  TDVCriterionRow* row = host.AddCondition(host.root);
  row->SetFieldText("Orders.Total");
  TDVCriterion* c = row->Criterion();

  row->SetLeftAggregate("");  // none before, none after: nothing happens
  QCOMPARE(Q(c->Expression().GetSQL()), QString("Orders.Total"));

  row->SetLeftAggregate("SUM");
  QCOMPARE(Q(c->Expression().GetSQL()), QString("SUM(Orders.Total)"));
  // A new aggregate replaces the call rather than wrapping the old one again.
  row->SetLeftAggregate("MAX");
  QCOMPARE(Q(c->Expression().GetSQL()), QString("MAX(Orders.Total)"));
  row->SetFieldText("Orders.Tax");  // edits the argument, not the call
  QCOMPARE(Q(c->Expression().GetSQL()), QString("MAX(Orders.Tax)"));
  row->SetLeftAggregate("");
  QCOMPARE(Q(c->Expression().GetSQL()), QString("Orders.Tax"));
  QCOMPARE(int(c->Expression().Kind()), int(dvekExpression));

  // On the right the aggregate wraps the first value, made when there is none yet.
  row->SetRightAggregate("AVG");
  row->SetValueText(0, "Orders.Total");
  QCOMPARE(Q(host.Sql()), QString("HAVING\r\n  (Orders.Tax = AVG(Orders.Total))\r\n"));
  // Removing the aggregate leaves its argument as the value itself.
  row->SetRightAggregate("");
  QCOMPARE(Q(c->Values().Items(0)->GetSQL()), QString("Orders.Total"));
}

void RowsTest::buildingFromTheModel_data() {
  QTest::addColumn<bool>("having");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QStringList>("captions");
  const QString select = "SELECT o.Id, SUM(o.Total) FROM Orders o GROUP BY o.Id HAVING ";
  QTest::newRow("where between") << false
                                 << "SELECT o.Id FROM Orders o WHERE o.Total BETWEEN 1 AND 5"
                                 << QStringList{"1.", "-", "\"o\".\"Total\"", "BETWEEN", "-",
                                                "1",  "5"};
  QTest::newRow("where is null") << false << "SELECT o.Id FROM Orders o WHERE o.Note IS NULL"
                                 << QStringList{"1.", "-", "\"o\".\"Note\"", "IS NULL", "-"};
  // Comparisons that the statement used and the designer does not offer keep their own name.
  QTest::newRow("where is distinct from")
      << false << "SELECT o.Id FROM Orders o WHERE o.Note IS DISTINCT FROM o.Memo"
      << QStringList{"1.", "-", "\"o\".\"Note\"", "IS DISTINCT FROM", "-", "\"o\".\"Memo\""};
  QTest::newRow("where glob") << false << "SELECT o.Id FROM Orders o WHERE o.Note GLOB 'a*'"
                              << QStringList{"1.", "-", "\"o\".\"Note\"", "GLOB", "-", "'a*'"};
  QTest::newRow("left aggregate") << true << select + "SUM(o.Total) > 100"
                                  << QStringList{"1.", "SUM",  "\"o\".\"Total\"",
                                                 ">",  kBlank, "100"};
  QTest::newRow("both aggregates")
      << true << select + "SUM(o.A) > AVG(o.B)"
      << QStringList{"1.", "SUM", "\"o\".\"A\"", ">", "AVG", "\"o\".\"B\""};
  // The top level is an OR here, and only its first condition, the COUNT one, is checked; `*`
  // shows as the field.
  QTest::newRow("count star") << true << select + "COUNT(*) > 1 OR o.Id < 3"
                              << QStringList{"1.", "COUNT", "*", ">", kBlank, "1"};
}

void RowsTest::buildingFromTheModel() {
  QFETCH(bool, having);
  QFETCH(QString, sql);
  QFETCH(QStringList, captions);
  Host host(having);
  host.Load(sql.toStdString());
  const std::string before = host.Sql();
  TDVCriterionRow* row = host.root->Rows().Items(0);
  QCOMPARE(Captions(row), captions);
  QVERIFY(row->Expanded());
  // The row is linked to the model's own item, so the pointers are equal.
  QCOMPARE(row->Criterion(), host.Items().Items(0));
  // Loading writes nothing into the model.
  QCOMPARE(Q(host.Sql()), Q(before));
}

void RowsTest::conditionWithUnknownOperatorShowsNone() {
  Host host;
  host.Load("SELECT o.Id FROM Orders o WHERE o.Id = 1");
  // As if read under operators that lack the condition's one.
  host.Items().Items(0)->OperatorName = "==";
  // The rows are rebuilt by hand because Load would parse the text again and bring back "=".
  host.root->Rows().Clear();
  BuildRows(host.root->Rows(), host.Items(), false);
  TDVCriterionRow* row = host.root->Rows().Items(0);
  // With no matching operator, the operator button shows one space, while the model keeps its
  // name.
  QCOMPARE(Captions(row), (QStringList{"1.", "-", "\"o\".\"Id\"", " ", "-", "1"}));
  QCOMPARE(Q(row->Criterion()->OperatorName), QString("=="));
}

void RowsTest::aListReadFromTextIsEditedAsOneValue() {
  Host host;
  host.Load("SELECT o.Id FROM Orders o WHERE o.Id IN (1, 2, 3)");
  TDVCriterionRow* row = host.root->Rows().Items(0);
  // The parsed list is shown as one value text, not as three values.
  QCOMPARE(row->Values(), (std::vector<std::string>{"1, 2, 3"}));
  row->SetValueText(0, "4, 5");
  QCOMPARE(Q(host.Sql()), QString("WHERE\r\n  (\"o\".\"Id\" IN (4, 5))\r\n"));
}

void RowsTest::replacedOperatorsAreFoundByName() {
  Host host;
  host.Load("SELECT o.Id FROM Orders o WHERE (o.Total BETWEEN 10 AND 100) AND (o.Id LIKE 'a')");
  TDVCriterionRow* between = host.root->Rows().Items(0);
  TDVCriterionRow* like = host.root->Rows().Items(1);

  TDVOperators replacement;
  // A copy of the current operators that is changed, then assigned back.
  replacement.Assign(host.parser_.Operators());
  replacement.Delete(replacement.Count() - 8);  // LIKE
  replacement.Items(0)->Caption = "==";
  // The rows drop their operator pointers before the parser's list is reassigned; RestoreOperators
  // then finds them again by name.
  ForgetOperators(*host.root);
  QCOMPARE(between->Operator(), nullptr);
  host.parser_.Operators().Assign(replacement);
  RestoreOperators(*host.root);

  QCOMPARE(Q(between->Operator()->Caption), QString("BETWEEN"));
  QCOMPARE(between->Values(), (std::vector<std::string>{"10", "100"}));
  QCOMPARE(Q(between->Button(3)->Caption), QString("BETWEEN"));
  // Without an operator of its name a condition takes the first one.
  QCOMPARE(like->Operator(), host.parser_.Operators().Items(0));
  // Taking the first operator also rewrites the model's name to it.
  QCOMPARE(Q(like->Criterion()->OperatorName), QString("=="));
  // A group row has no operator, before or after the restore.
  QCOMPARE(host.root->Operator(), nullptr);
}

void RowsTest::renamingATableInTheTexts() {
  Host host;
  TDVCriterionRow* row = host.AddCondition(host.root);
  row->SetFieldText("A.X");
  row->SetValueText(0, "DATA.Y + A.Z");
  row->Layout(row->Indent());
  const int valueLeft = row->Button(5)->Left;
  RenameInRows(*host.root, "BA", "A");
  QCOMPARE(Q(row->FieldText()), QString("BA.X"));
  // The qualifier is matched as text followed by a dot, so "DATA." changes too.
  QCOMPARE(Q(row->Values()[0]), QString("DATBA.Y + BA.Z"));
  QCOMPARE(Q(row->Criterion()->Expression().Text()), QString("BA.X"));
  QCOMPARE(Q(row->Criterion()->Values().Items(0)->Text()), QString("DATBA.Y + BA.Z"));
  // Worked: "A.X" becomes "BA.X", one character longer, so the value moves 7 pixels right.
  QCOMPARE(row->Button(5)->Left, valueLeft + kBold);  // laid out again
  // Replaced text is not scanned again: each of the two "A." becomes "A.A.", with no endless
  // growth.
  QCOMPARE(ReplaceQualifier("A.A.x", "A", "A.A"), std::string("A.A.A.A.x"));
}

void RowsTest::composeCopyIsOneLevelDeeper() {
  Host host;
  TDVCriterionRow* row = host.AddCondition(host.root);
  row->SetFieldText("x");
  row->SetOperator(host.Op("BETWEEN"));
  row->SetValueText(0, "1");
  TDVCriterionRow* copy = row->Rows().Add();
  // The copy takes the texts and the operator, and gets its own number from its place under `row`.
  copy->Assign(*row);
  QCOMPARE(copy->Indent(), row->Indent() + kIndentStep);
  // The second value is blank because only the first was ever set.
  QCOMPARE(Captions(copy), (QStringList{"1.1.", "-", "x", "BETWEEN", "-", "1", kBlank}));
  // The model link is not copied.
  QCOMPARE(copy->Criterion(), nullptr);

  // ShiftButtons moves the later buttons only.
  const int field = copy->Button(2)->Left;
  const int op = copy->Button(3)->Left;
  // Only buttons from index 3 on move; button 2 keeps its place.
  copy->ShiftButtons(3, -12);
  QCOMPARE(copy->Button(2)->Left, field);
  QCOMPARE(copy->Button(3)->Left, op + 12);
}

// No QApplication is made: every width comes from the host's TextExtent, so no fonts are needed.
QTEST_APPLESS_MAIN(RowsTest)
#include "rows_test.moc"
