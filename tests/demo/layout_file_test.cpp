// The SQL file keeps the diagram's layout: saved after the statement in a comment block, put
// back on load; a block that cannot be used is passed over with a line in the status bar while
// the statement loads; and the saved file still runs unchanged in the databases' own shells.
#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStatusBar>

#include "LayoutBlock.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

// The statement that every file of these tests starts from: customer joined to orders on CustNo,
// with one field of each, so each load gives a diagram of exactly two tables.
const char kStatement[] =
    "SELECT\n  customer.Company,\n  orders.OrderNo\nFROM\n  customer\n"
    "  INNER JOIN orders ON (customer.CustNo = orders.CustNo)";

// One table's place in the diagram, as compared before saving and after loading: the alias matches
// whatever its case, while bounds and the expanded flag must match exactly.
struct Placed {
  QString alias;
  QRect bounds;
  bool expanded;
  bool operator==(const Placed& o) const {
    return alias.compare(o.alias, Qt::CaseInsensitive) == 0 && bounds == o.bounds &&
           expanded == o.expanded;
  }
};

// QTest calls this overload to print a Placed when a QCOMPARE of arrangements fails, giving the
// alias, position, size and a trailing " collapsed" for a folded table.
char* toString(const Placed& p) {
  return QTest::toString(QString("%1 (%2,%3 %4x%5)%6")
                             .arg(p.alias)
                             .arg(p.bounds.x())
                             .arg(p.bounds.y())
                             .arg(p.bounds.width())
                             .arg(p.bounds.height())
                             .arg(p.expanded ? "" : " collapsed"));
}

// Tables come in the work area's own order, and vector equality follows that order, so an
// arrangement read back must list the tables in the same order as before.
std::vector<Placed> Arrangement(const TDVWorkArea& area) {
  std::vector<Placed> placed;
  for (const auto& t : area.Tables())
    placed.push_back(
        {t->GetAliasOrName(), QRect(t->Left(), t->Top(), t->Width(), t->Height()), t->Expanded()});
  return placed;
}

// Gives an empty array when the file cannot be opened, so the checks that follow fail on its
// content instead.
QByteArray ReadAll(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY or QCOMPARE here leaves only this helper; the test is already marked failed,
// though the caller goes on.
void WriteAll(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// customer and orders, linked by their foreign key, arranged by hand and saved.
QString BuildAndSave(Scene& scene, const QString& name) {
  TfmMain& w = *scene.window;
  scene.DoubleClickTable("customer");
  scene.DoubleClickTable("orders");
  scene.Tick("customer", "Company");
  scene.Tick("orders", "OrderNo");
  TDVTable* customer = scene.Table("customer");
  TDVTable* orders = scene.Table("orders");
  // Values the work area would not choose on its own (it places the first table at 50, 20):
  // customer moved right of orders and widened, orders made lower and collapsed, so the block must
  // carry position, size and expansion.
  customer->SetLeft(380);
  customer->SetTop(240);
  customer->SetWidth(170);
  orders->SetLeft(20);
  orders->SetTop(200);
  orders->SetHeight(90);
  orders->SetExpanded(false);
  const QString path = scene.folder.filePath(name);
  // The dialog stub answers the Save As dialog with this path, so it has to be set before the
  // action is triggered.
  scene.dialogs->NextFile = path;
  w.miSaveAs->trigger();
  return path;
}

// Runs a program with the file on its standard input; its output, or why it failed.
QString RunWithInput(const QString& program, const QStringList& args, const QString& input,
                     bool& ok) {
  QProcess process;
  process.setStandardInputFile(input);
  process.start(program, args);
  // A run counts only if it ends within 30 s on its own with exit code 0.
  ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
       process.exitCode() == 0;
  const QString errors = QString::fromUtf8(process.readAllStandardError());
  // Anything on standard error also fails the run, so a shell that reports an error yet still
  // exits with 0 is caught.
  ok = ok && errors.isEmpty();
  return ok ? QString::fromUtf8(process.readAllStandardOutput())
            : program + ": " + errors + process.errorString();
}

}  // namespace

class LayoutFileTest : public QObject {
  Q_OBJECT

 private slots:
  void blockSplitsOffTheEnd_data();
  void blockSplitsOffTheEnd();
  void savedLayoutComesBack();
  void unusableBlockIsPassedOver_data();
  void unusableBlockIsPassedOver();
  void fileWithoutBlockPlacesTablesAsBefore();
  void pastedBlockArrangesTheDiagram();
  void savedFileRunsInTheShell_data();
  void savedFileRunsInTheShell();
};

void LayoutFileTest::blockSplitsOffTheEnd_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("statement");
  QTest::addColumn<QString>("layout");  // null: no block
  // The newlines around the block belong to it: the statement keeps no trailing newline, and the
  // layout keeps none of its own.
  QTest::newRow("block") << "SELECT 1\n/* sql-dravel-layout\n{\"a\":1}\n*/\n"
                         << "SELECT 1"
                         << "{\"a\":1}";
  QTest::newRow("no block") << "SELECT 1 /* note */"
                            << "SELECT 1 /* note */" << QString();
  // A block followed by more text is not at the end, so the whole text stays the statement and
  // there is no layout.
  QTest::newRow("text after the block")
      << "SELECT 1\n/* sql-dravel-layout\n{}\n*/\nSELECT 2"
      << "SELECT 1\n/* sql-dravel-layout\n{}\n*/\nSELECT 2" << QString();
  // The marker inside a line comment is not a block.
  QTest::newRow("inside a line") << "SELECT 1 -- /* sql-dravel-layout {} */"
                                 << "SELECT 1 -- /* sql-dravel-layout {} */" << QString();
  QTest::newRow("a comment closed before the end")
      << "SELECT 1\n/* sql-dravel-layout {} */ x */"
      << "SELECT 1\n/* sql-dravel-layout {} */ x */" << QString();
  // A text holding only a block gives an empty statement and the block's layout.
  QTest::newRow("only a block") << "/* sql-dravel-layout\n{}\n*/"
                                << ""
                                << "{}";
}

void LayoutFileTest::blockSplitsOffTheEnd() {
  QFETCH(QString, text);
  QFETCH(QString, statement);
  QFETCH(QString, layout);
  const TLayoutSplit split = SplitLayoutBlock(text);
  QCOMPARE(split.Statement, statement);
  QCOMPARE(split.Layout.has_value(), !layout.isNull());
  if (split.Layout) QCOMPARE(*split.Layout, layout);
  // What is joined splits back, whatever the layout holds: slashes cannot end the comment.
  const QString tricky = R"({"alias":"a*/b/*c"})";
  const TLayoutSplit again = SplitLayoutBlock(JoinLayoutBlock("SELECT 1", tricky));
  QCOMPARE(again.Statement, QString("SELECT 1"));
  QVERIFY(again.Layout && !again.Layout->contains("*/") && !again.Layout->contains("/*"));
  QCOMPARE(QJsonDocument::fromJson(again.Layout->toUtf8()).object()["alias"].toString(),
           QString("a*/b/*c"));
}

void LayoutFileTest::savedLayoutComesBack() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  const QString path = BuildAndSave(scene, "arranged.sql");
  QCOMPARE(scene.dialogs->Errors, QStringList());
  const auto arranged = Arrangement(*scene.area);
  const QString statement = w.Dravel->GetSQL();
  const QString saved = QString::fromUtf8(ReadAll(path));
  // The file begins with the designer's statement, trimmed and with CRLF turned to LF, followed at
  // once by a newline and the block's opening line.
  QVERIFY2(saved.startsWith(statement.trimmed().replace("\r\n", "\n") + "\n/* sql-dravel-layout\n"),
           qPrintable(saved));

  // Clearing first means only the load itself can have put the tables back.
  w.miClear->trigger();
  QVERIFY(scene.area->Tables().empty());
  scene.dialogs->NextFile = path;
  w.miLoad->trigger();
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(Arrangement(*scene.area), arranged);
  // The page shows the statement alone; the block is the designer's.
  QVERIFY(!w.mmSQL->toPlainText().contains("sql-dravel-layout"));
  QCOMPARE(w.Dravel->GetSQL(), statement);
  // An empty status bar: a usable block gives no notice.
  QCOMPARE(w.statusBar()->currentMessage(), QString());
  testing::Snapshot(&w, "layout-restored");
}

void LayoutFileTest::unusableBlockIsPassedOver_data() {
  QTest::addColumn<QString>("block");
  QTest::addColumn<QString>("notice");
  // customer at 600, 400 is a place the work area never picks, so the check on its Left() shows
  // whether the block was applied.
  const QString table = R"({"alias":"customer","left":600,"top":400,"width":150,"height":120})";
  const QString ours = R"("format":"sql-dravel-layout","version":1)";
  // The one row whose block is still applied: the unknown table is named in the notice and the
  // rest is used.
  QTest::newRow("missing table")
      << QString(
             R"({%1,"tables":[{"alias":"vendors","left":1,"top":1,"width":90,"height":90},%2]})")
             .arg(ours, table)
      << "The diagram's layout names tables the statement does not have: vendors.";
  // Both the array and the object are left open, so the JSON cannot be read.
  QTest::newRow("damaged JSON") << QString(R"({%1,"tables":[%2)").arg(ours, table)
                                << "The diagram's layout was not used: it is damaged";
  QTest::newRow("unknown version")
      << QString(R"({"format":"sql-dravel-layout","version":7,"tables":[%1]})").arg(table)
      << "The diagram's layout was not used: it was written by a newer version";
  // Ten megabytes of spaces keep the JSON valid, so size alone rejects it; the notice is compared
  // only up to "than", before the limit.
  QTest::newRow("10 MB")
      << QString(R"({%1,"tables":[%2%3]})").arg(ours, table, QString(10 * 1024 * 1024, ' '))
      << "The diagram's layout was not used: it is larger than";
}

void LayoutFileTest::unusableBlockIsPassedOver() {
  QFETCH(QString, block);
  QFETCH(QString, notice);
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  // The statement as the designer writes it after reading the file without a block.
  const QString plain = scene.folder.filePath("plain.sql");
  WriteAll(plain, QByteArray(kStatement));
  scene.dialogs->NextFile = plain;
  w.miLoad->trigger();
  // Taken from the load of the file without a block, so the comparison with the later load shows
  // the block does not change the statement.
  const QString statement = w.Dravel->GetSQL();
  w.miClear->trigger();
  const QString path = scene.folder.filePath("block.sql");
  WriteAll(path, (QString(kStatement) + "\n/* sql-dravel-layout\n" + block + "\n*/\n").toUtf8());
  scene.dialogs->NextFile = path;
  w.miLoad->trigger();
  // Never a message box: the statement loads, the status bar says what was not used.
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QVERIFY2(w.statusBar()->currentMessage().startsWith(notice),
           qPrintable(w.statusBar()->currentMessage()));
  QCOMPARE(w.Dravel->GetSQL(), statement);
  QCOMPARE(int(scene.area->Tables().size()), 2);
  // Only the "missing table" row expects customer at 600.
  const bool applied = QTest::currentDataTag() == QByteArray("missing table");
  QCOMPARE(scene.Table("customer")->Left() == 600, applied);
}

void LayoutFileTest::fileWithoutBlockPlacesTablesAsBefore() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  const QString path = scene.folder.filePath("plain.sql");
  // Only the statement and a newline, with no block, so the work area's own placing is used.
  WriteAll(path, QByteArray(kStatement) + "\n");
  scene.dialogs->NextFile = path;
  w.miLoad->trigger();
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(w.statusBar()->currentMessage(), QString());
  // The work area's own places: the first table at (50, 20), the next to its right.
  const TDVTable* customer = scene.Table("customer");
  QCOMPARE(QPoint(customer->Left(), customer->Top()), QPoint(50, 20));
  QCOMPARE(scene.Table("orders")->Left(), customer->Left() + customer->Width() + 10);
}

void LayoutFileTest::pastedBlockArrangesTheDiagram() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setFocus();
  // Setting the text and marking it modified makes leaving the SQL page read it again into the
  // diagram, block included.
  w.mmSQL->setPlainText(QString(kStatement) + "\n/* sql-dravel-layout\n" +
                        R"({"format":"sql-dravel-layout","version":1,"tables":[)" +
                        R"({"alias":"orders","left":700,"top":300,"width":140,"height":150}]})" +
                        "\n*/");
  w.mmSQL->setModified(true);
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(scene.dialogs->Errors, QStringList());
  // The window stays on the designer page, so the pasted block was read without an error.
  QCOMPARE(w.Pages->currentWidget(), w.tsBuilder);
  QCOMPARE(scene.Table("orders")->GetBounds(), QRect(700, 300, 140, 150));
  // Run, the statement goes without the block.
  w.miExecute->trigger();
  QVERIFY(scene.WaitForRun());
  QCOMPARE(scene.dialogs->Errors, QStringList());
  // The statement sent to the database has lost the block.
  QVERIFY(!w.Query().SQL.contains("sql-dravel-layout"));
}

void LayoutFileTest::savedFileRunsInTheShell_data() {
  QTest::addColumn<QString>("database");
  QTest::newRow("sqlite3") << "Sample";
  QTest::newRow("psql") << "Test server";
}

void LayoutFileTest::savedFileRunsInTheShell() {
  QFETCH(QString, database);
  const bool server = database == "Test server";
  // The server row runs only when a PostgreSQL test cluster has been named in the environment.
  if (server && qEnvironmentVariableIsEmpty("DRAVEL_PG_HOST"))
    QSKIP("DRAVEL_PG_HOST is not set: no PostgreSQL test cluster");
  Scene scene;
  scene.ChooseDatabase(database);
  const QString path = BuildAndSave(scene, "run.sql");
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QVERIFY(ReadAll(path).contains("/* sql-dravel-layout"));
  bool ok = false;
  // psql: -X skips the user's startup file, ON_ERROR_STOP=1 makes any error end the run with a
  // non-zero code, and -A with -t prints bare rows with "|" between fields; sqlite3: -bail stops
  // at the first error and -readonly leaves the sample unchanged.
  const QString output =
      server ? RunWithInput("psql",
                            {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h",
                             qEnvironmentVariable("DRAVEL_PG_HOST"), "-p",
                             qEnvironmentVariable("DRAVEL_PG_PORT"), "-U", "dravel", "-d", "dravel",
                             "-A", "-t"},
                            path, ok)
             : RunWithInput("sqlite3", {"-bail", "-readonly", testing::SampleDatabasePath()}, path,
                            ok);
  QVERIFY2(ok, qPrintable(output));
  // One line per order of the sample, each with its customer's company.
  QVERIFY2(output.count('\n') > 100, qPrintable(output.left(300)));
  // Both shells put "|" between the fields of a row, so a "|" shows that rows of two columns were
  // printed.
  QVERIFY2(output.contains("|"), qPrintable(output.left(300)));
}

// qExec runs every slot of the test object and returns non-zero when any of them fails.
int RunLayoutFileTests(int argc, char** argv) {
  LayoutFileTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "layout_file_test.moc"
