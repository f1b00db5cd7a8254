// Editor text against parser text, the sample script, and the engine's databases and tables.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "DemoEngine.h"
#include "DemoQuery.h"
#include "DemoTestSupport.h"
#include "ResultModel.h"
#include "SqlTextMapping.h"

using namespace dravel;
using namespace dravel::demo;

// QTest runs these private slots in the order declared, and before each test that has a _data slot
// it runs that slot and calls the test once per row it adds.
class TextAndEngineTest : public QObject {
  Q_OBJECT
 private slots:
  void parserTextHasCrLf();
  void lineBreaksBothWays_data();
  void lineBreaksBothWays();
  void parserTextTakesItsOwnSize_data();
  void parserTextTakesItsOwnSize();
  void byteRangesMapToEditorCharacters_data();
  void byteRangesMapToEditorCharacters();
  void scriptSplitsOutsideQuotesAndComments();
  void sampleDatabaseHasItsRows();
  void sampleIsNotLeftHalfMade();
  void databaseNamesAreSortedAndFiltered();
  void tablesAndSystemTables();
  void filesThatAreNoDatabasesGiveErrors();
  void connectionsFileNeverCarriesPasswords();
  void serverDownIsAnError();
  void refusedStatementLeavesTheResult();
};

// Each break, whether LF, CR LF or a lone CR, becomes CR LF for the parser, and the other way each
// becomes LF. For example, "a\nb\r\nc\rd" has 8 characters and 3 breaks, so it grows to 10
// characters.
void TextAndEngineTest::parserTextHasCrLf() {
  QCOMPARE(ParserTextOf("a\nb\r\nc\rd"), QString("a\r\nb\r\nc\r\nd"));
  QCOMPARE(EditorTextOf("a\r\nb\rc"), QString("a\nb\nc"));
}

void TextAndEngineTest::lineBreaksBothWays_data() {
  QTest::addColumn<QString>("editor");  // LF only
  QTest::addColumn<QString>("parser");  // CR LF only
  // A null QString must map to an empty one both ways, not fail.
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("no break") << "SELECT 1"
                            << "SELECT 1";
  QTest::newRow("breaks only") << "\n\n"
                               << "\r\n\r\n";
  QTest::newRow("break last") << "a\n"
                              << "a\r\n";
  // The break sits just before a surrogate pair, so the pair must not be split.
  QTest::newRow("not ASCII") << "Größe\n\U0001F600"
                             << "Größe\r\n\U0001F600";
  // Thousands of breaks, past any piece a replacement may go in.
  QString editor;
  QString parser;
  // Each of the 5000 lines ends in a break, so the parser text is 5000 characters longer than the
  // editor text.
  for (int i = 0; i < 5000; ++i) {
    editor += QString("  t.f%1,\n").arg(i);
    parser += QString("  t.f%1,\r\n").arg(i);
  }
  QTest::newRow("5000 lines") << editor << parser;
}

void TextAndEngineTest::lineBreaksBothWays() {
  QFETCH(QString, editor);
  QFETCH(QString, parser);
  // The two texts are each other's inverse only because the editor rows hold LF alone and the
  // parser rows hold CR LF alone.
  QCOMPARE(ParserTextOf(editor), parser);
  QCOMPARE(EditorTextOf(parser), editor);
}

// Every kind of line break, alone and mixed: the parser text is written into room counted
// beforehand, which must be neither short (it would be overrun) nor twice the text (a statement
// of tens of megabytes would take as much again in fresh memory).
void TextAndEngineTest::parserTextTakesItsOwnSize_data() {
  QTest::addColumn<QString>("editor");
  QTest::addColumn<QString>("parser");
  QTest::newRow("CR LF kept") << "a\r\nb"
                              << "a\r\nb";
  QTest::newRow("lone CR first") << "\ra"
                                 << "\r\na";
  QTest::newRow("lone CR last") << "a\r"
                                << "a\r\n";
  QTest::newRow("LF first") << "\na"
                            << "\r\na";
  // The lone CR and the following CR LF are two breaks, not one.
  QTest::newRow("CR before CR LF") << "a\r\r\nb"
                                   << "a\r\n\r\nb";
  // LF then CR is two breaks as well, since a CR LF pair is only read in that order.
  QTest::newRow("LF CR") << "a\n\rb"
                         << "a\r\n\r\nb";
  QTest::newRow("all three") << "a\nb\r\nc\rd\n"
                             << "a\r\nb\r\nc\r\nd\r\n";
}

void TextAndEngineTest::parserTextTakesItsOwnSize() {
  QFETCH(QString, editor);
  QFETCH(QString, parser);
  const QString written = ParserTextOf(editor);
  QCOMPARE(written, parser);
  // This holds only if the room was counted exactly beforehand. For example, "a\nb\r\nc\rd\n" has
  // 9 characters and 4 breaks, of which 3 gain a CR, so the result has size 12 and capacity 12.
  QCOMPARE(written.capacity(), written.size());
}

void TextAndEngineTest::byteRangesMapToEditorCharacters_data() {
  QTest::addColumn<QString>("editor");
  QTest::addColumn<QString>("token");
  // The later rows pick the second copy of a repeated token, so a search by text alone would land
  // on the wrong one.
  QTest::addColumn<int>("occurrence");  // which occurrence of the token in the editor text
  QTest::newRow("first line") << "SELECT x FROM t"
                              << "x" << 0;
  QTest::newRow("after line breaks") << "SELECT a\nFROM t\nWHERE ! = 1"
                                     << "!" << 0;
  QTest::newRow("after two-byte letters") << "SELECT 'Müller', \"Größe\"\nFROM t x y"
                                          << "y" << 0;
  QTest::newRow("after a surrogate pair") << "SELECT '\U0001F600'\nFROM t bad bad"
                                          << "bad" << 1;
  QTest::newRow("token with non-ASCII") << "SELECT a\nFROM t WHERE ÄÖ ÄÖ"
                                        << "ÄÖ" << 1;
}

void TextAndEngineTest::byteRangesMapToEditorCharacters() {
  QFETCH(QString, editor);
  QFETCH(QString, token);
  QFETCH(int, occurrence);
  int at = -1;
  // Starting at -1 makes the first search begin at 0, and each later search begins one past the
  // previous hit.
  for (int i = 0; i <= occurrence; ++i) at = editor.indexOf(token, at + 1);
  // The same token found in the parser's bytes.
  const QByteArray bytes = ParserTextOf(editor).toUtf8();
  const QByteArray tokenBytes = token.toUtf8();
  int byteAt = -1;
  for (int i = 0; i <= occurrence; ++i) byteAt = bytes.indexOf(tokenBytes, byteAt + 1);
  // The range is computed from the editor text and the parser byte offset. The function therefore
  // has to account for the CRs that ParserTextOf adds, and for the 4 UTF-8 bytes that stand for an
  // emoji's 2 UTF-16 units.
  const TEditorRange range = EditorRangeOfBytes(editor, byteAt, tokenBytes.size());
  QCOMPARE(range.Start, at);
  QCOMPARE(range.Length, token.size());
  QCOMPARE(editor.mid(range.Start, range.Length), token);
}

void TextAndEngineTest::scriptSplitsOutsideQuotesAndComments() {
  // Semicolons inside the comment, the double-quoted name and the string with a doubled quote do
  // not split. The comment is not part of either statement, and the empty statement at the end is
  // dropped.
  const QStringList parts = SplitSqlScript(
      "-- a comment; with a semicolon\nCREATE TABLE \"a;b\" (x TEXT);\n"
      "INSERT INTO \"a;b\" VALUES ('it''s; fine');\n\n;  ");
  QCOMPARE(parts, QStringList({"CREATE TABLE \"a;b\" (x TEXT)",
                               "INSERT INTO \"a;b\" VALUES ('it''s; fine')"}));
}

void TextAndEngineTest::sampleDatabaseHasItsRows() {
  const QString path = testing::SampleDatabasePath();
  QVERIFY(!path.isEmpty());
  // With no data folder and no connections file, only the sample database is known.
  TDemoEngine engine(path, QString(), QString());
  QSqlQuery query(engine.Database(TDemoEngine::SampleName()));
  // The last check counts orders whose CustNo matches no customer, and expects none.
  const struct {
    const char* sql;
    int expected;
  } checks[] = {
      {"SELECT count(*) FROM orders", 1000},
      {"SELECT count(*) FROM customer", 55},
      {"SELECT count(*) FROM \"order notes\"", 58},
      {"SELECT count(*) FROM orders o LEFT JOIN customer c ON o.CustNo = c.CustNo "
       "WHERE c.CustNo IS NULL",
       0},
  };
  for (const auto& check : checks) {
    QVERIFY2(query.exec(check.sql) && query.next(), check.sql);
    QCOMPARE(query.value(0).toInt(), check.expected);
  }
  // Some orders have no employee, so the sample holds nulls for outer joins to show.
  QVERIFY(query.exec("SELECT count(*) FROM orders WHERE EmpNo IS NULL") && query.next());
  QVERIFY(query.value(0).toInt() > 0);
}

void TextAndEngineTest::sampleIsNotLeftHalfMade() {
  // A folder that cannot be written: the sample is not made, the reason is given, and no
  // file is left where the database would be.
  QTemporaryDir dir;
  // A plain file stands where a folder is needed, so the folders under it cannot be made.
  const QString blocker = dir.filePath("file");
  QFile(blocker).open(QIODevice::WriteOnly);
  const QString path = blocker + "/sub/sample.sqlite";
  // EnsureSampleDatabase returns the reason for a failure; an empty text means success.
  QVERIFY(!EnsureSampleDatabase(path).isEmpty());
  QVERIFY(!QFile::exists(path));
}

void TextAndEngineTest::databaseNamesAreSortedAndFiltered() {
  QTemporaryDir data;
  // The files are empty. Only the database extensions are expected back, in any letter case, so
  // "notes.txt" and the ini file itself do not appear.
  for (const char* name : {"zeta.db", "Alpha.sqlite", "beta.sqlite3", "notes.txt", "gamma.DB"})
    QFile(data.filePath(name)).open(QIODevice::WriteOnly);
  QFile ini(data.filePath("connections.ini"));
  QVERIFY(ini.open(QIODevice::WriteOnly));
  ini.write("[Sales]\nhost=localhost\ndatabase=sales\n");
  ini.close();
  TDemoEngine engine(testing::SampleDatabasePath(), data.path(), ini.fileName());
  // The file names, the ini section and Sample are sorted together without regard to case.
  QCOMPARE(engine.DatabaseNames(),
           QStringList({"Alpha.sqlite", "beta.sqlite3", "gamma.DB", "Sales", "Sample", "zeta.db"}));
  QVERIFY(engine.IsServer("Sales"));
  QVERIFY(!engine.IsServer("Sample"));
}

void TextAndEngineTest::tablesAndSystemTables() {
  TDemoEngine engine(testing::SampleDatabasePath(), QString(), QString());
  // False leaves out system tables. "order notes" sorts before "orders" because a space comes
  // before 's'.
  const QStringList tables = engine.TableNames(TDemoEngine::SampleName(), false);
  QCOMPARE(tables, QStringList({"big_orders", "customer", "employee", "items", "order notes",
                                "orders", "parts", "vendors"}));
  const QStringList all = engine.TableNames(TDemoEngine::SampleName(), true);
  QVERIFY(all.contains("sqlite_master"));
  QVERIFY(std::is_sorted(all.begin(), all.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  }));
}

void TextAndEngineTest::filesThatAreNoDatabasesGiveErrors() {
  QTemporaryDir data;
  QFile text(data.filePath("notes.db"));
  QVERIFY(text.open(QIODevice::WriteOnly));
  text.write("This is not a database, just some text that is long enough to be read.\n");
  text.close();
  TDemoEngine engine(QString(), data.path(), QString());
  // These are a text file with a database extension, an absent file and a name reaching outside
  // the data folder. Each must throw a TDemoEngineError with a message.
  for (const QString& name : {QString("notes.db"), QString("missing.db"), QString("../x.db")}) {
    try {
      engine.Database(name);
      QFAIL(qPrintable("no error for " + name));
    } catch (const TDemoEngineError& error) {
      QVERIFY(!error.Message().isEmpty());
    }
  }
  // Opening never made a file that was not there.
  QVERIFY(!QFile::exists(data.filePath("missing.db")));
}

void TextAndEngineTest::connectionsFileNeverCarriesPasswords() {
  QTemporaryDir dir;
  QFile ini(dir.filePath("c.ini"));
  QVERIFY(ini.open(QIODevice::WriteOnly));
  // The section carries a password line, yet reading it yields just one connection with the fields
  // checked below.
  ini.write(
      "[Main server]\nhost=db.example.org\nport=6543\ndatabase=shop\nuser=ann\n"
      "sslmode=require\npassword=secret\n");
  ini.close();
  const auto connections = ReadConnectionsFile(ini.fileName());
  QCOMPARE(int(connections.size()), 1);
  const TDemoConnection& c = connections.front();
  QCOMPARE(c.Name, QString("Main server"));
  QCOMPARE(c.Host, QString("db.example.org"));
  QCOMPARE(c.Port, 6543);
  QCOMPARE(c.Database, QString("shop"));
  QCOMPARE(c.User, QString("ann"));
  QCOMPARE(c.SslMode, QString("require"));
  // A missing connections file gives an empty list, not an exception.
  QVERIFY(ReadConnectionsFile(dir.filePath("missing.ini")).empty());
}

void TextAndEngineTest::serverDownIsAnError() {
  if (!QSqlDatabase::isDriverAvailable("QPSQL")) QSKIP("Qt's PostgreSQL driver is not installed");
  QTemporaryDir dir;
  QFile ini(dir.filePath("c.ini"));
  QVERIFY(ini.open(QIODevice::WriteOnly));
  // A socket folder where no server listens.
  ini.write(QString("[Down]\nhost=%1\nport=1\ndatabase=x\nuser=x\n").arg(dir.path()).toUtf8());
  ini.close();
  TDemoEngine engine(QString(), QString(), ini.fileName());
  try {
    // The failure message has to name the connection that could not be opened.
    engine.Database("Down");
    QFAIL("a server that is down opened");
  } catch (const TDemoEngineError& error) {
    QVERIFY(error.Message().contains("Down"));
  }
}

void TextAndEngineTest::refusedStatementLeavesTheResult() {
  TDemoEngine engine(testing::SampleDatabasePath(), QString(), QString());
  TDemoQuery query(&engine);
  query.DatabaseName = TDemoEngine::SampleName();
  query.SQL = "SELECT CustNo, Company FROM customer";
  // The first Open succeeds, and its result is what the failed statements below must leave alone.
  query.Open();
  QCOMPARE(query.Model()->rowCount(), 55);
  QCOMPARE(query.FieldDefs().size(), std::size_t(2));
  QCOMPARE(query.FieldDefs()[0].DataType, ftInteger);
  // An unknown column and a DELETE both throw. The query stays active with the earlier 55 rows, so
  // a failed Open does not clear the previous result.
  for (const char* bad : {"SELECT nope FROM customer", "DELETE FROM customer"}) {
    query.SQL = bad;
    QVERIFY_THROWS_EXCEPTION(TDemoEngineError, query.Open());
    QVERIFY(query.Active());
    QCOMPARE(query.Model()->rowCount(), 55);
  }
  // Close, unlike a failed Open, empties the model.
  query.Close();
  QVERIFY(!query.Active());
  QCOMPARE(query.Model()->rowCount(), 0);
}

// qExec returns 0 when every test passes, and nonzero otherwise.
int RunTextAndEngineTests(int argc, char** argv) {
  TextAndEngineTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "text_and_engine_test.moc"
