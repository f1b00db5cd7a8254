// The connections file is checked value by value: what cannot be used is left out with its
// default in its place, and the window says so, line by line, as soon as it is up.
#include <QComboBox>
#include <QTest>

#include "ConnectionsFile.h"
#include "DemoTestSupport.h"
#include "MainForm.h"

using namespace dravel::demo;

namespace {

// Writes the INI text into the temporary folder and returns its path; it returns an empty string
// if the file cannot be opened or fewer bytes are written than given.
QString WriteIni(const QTemporaryDir& dir, const QByteArray& text) {
  const QString path = dir.filePath("connections.ini");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return QString();
  return path;
}

// A connection as one line: name, host, port, database, user, sslmode.
QString Summary(const TDemoConnection& c) {
  // The first arg call fills %1 and %2 and the last fills %4 to %6, so a connection with only a
  // name and host reads "A|h|5432|||", with 5432 as the default port.
  return QString("%1|%2|%3|%4|%5|%6")
      .arg(c.Name, c.Host)
      .arg(c.Port)
      .arg(c.Database, c.User, c.SslMode);
}

}  // namespace

class ConnectionsFileTest : public QObject {
  Q_OBJECT
 private slots:
  void valuesAreChecked_data();
  void valuesAreChecked();
  void windowNamesTheLinesAtStart();
};

void ConnectionsFileTest::valuesAreChecked_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("connections");
  QTest::addColumn<QStringList>("problems");

  // Shows that lines starting with ';' are ignored, that spaces around '=' are trimmed and that
  // quotes around a value are dropped.
  QTest::newRow("good") << QByteArray(
                               "; servers\n[Sales server]\nhost = db.example.org\n"
                               "port=6543\ndatabase=\"sales\"\nuser=ann\nsslmode=require\n")
                        << QStringList{"Sales server|db.example.org|6543|sales|ann|require"}
                        << QStringList{};
  QTest::newRow("percent-escaped name, as QSettings writes it")
      << QByteArray("[Sales%20server]\nhost=h\n") << QStringList{"Sales server|h|5432|||"}
      << QStringList{};
  QTest::newRow("port not a number")
      << QByteArray("[A]\nhost=h\nport=notanumber\n") << QStringList{"A|h|5432|||"}
      << QStringList{"line 3: port \"notanumber\" is not a number from 1 to 65535; 5432 is used."};
  // The bounds are inclusive: 65535 is kept, while 0, 65536 and -5 each fall back to 5432 with one
  // problem apiece.
  QTest::newRow("ports out of range")
      << QByteArray("[A]\nport=0\n[B]\nport=65536\n[C]\nport=-5\n[D]\nport=65535\n")
      << QStringList{"A||5432|||", "B||5432|||", "C||5432|||", "D||65535|||"}
      << QStringList{"line 2: port \"0\" is not a number from 1 to 65535; 5432 is used.",
                     "line 4: port \"65536\" is not a number from 1 to 65535; 5432 is used.",
                     "line 6: port \"-5\" is not a number from 1 to 65535; 5432 is used."};
  // The keys under a nameless section give no problems of their own; only the header is reported.
  QTest::newRow("section without a name")
      << QByteArray("[]\nhost=nowhere\nport=1\n[B]\nhost=b\n") << QStringList{"B|b|5432|||"}
      << QStringList{"line 1: a section without a name is skipped."};
  // A name made only of spaces counts as no name, so no connection is left.
  QTest::newRow("blank name") << QByteArray("[   ]\nhost=x\n") << QStringList{}
                              << QStringList{"line 1: a section without a name is skipped."};
  // A value with a space in it is rejected as a whole, and sslmode stays empty rather than keeping
  // any part of it.
  QTest::newRow("sslmode that would reach libpq's options")
      << QByteArray("[A]\nsslmode=disable host=evil\n") << QStringList{"A||5432|||"}
      << QStringList{
             "line 2: sslmode \"disable host=evil\" is not one of disable, allow, prefer, "
             "require, verify-ca, verify-full; libpq's default is used."};
  QTest::newRow("keys outside a section, unknown keys, no key")
      << QByteArray("host=h\n[A]\nhots=h\njust words\nuser=u\n") << QStringList{"A||5432||u|"}
      << QStringList{"line 1: \"host\" stands before the first [section] and is skipped.",
                     "line 3: the key \"hots\" is not known and is skipped.",
                     "line 4: \"just words\" is no key=value line and is skipped."};
  // The whole second [A] is skipped, its host line included, so the first host wins.
  QTest::newRow("a section twice")
      << QByteArray("[A]\nhost=first\n[A]\nhost=second\n") << QStringList{"A|first|5432|||"}
      << QStringList{"line 3: a second section \"A\" is skipped."};
  QTest::newRow("password")
      << QByteArray("[A]\npassword=secret\n") << QStringList{"A||5432|||"}
      << QStringList{
             "line 2: a password is never read from this file; libpq finds it in "
             "PGPASSWORD or ~/.pgpass, or the demo asks for it."};
}

void ConnectionsFileTest::valuesAreChecked() {
  QFETCH(QByteArray, text);
  QFETCH(QStringList, connections);
  QFETCH(QStringList, problems);
  QTemporaryDir dir;
  // One Read gives both the usable connections and the problem sentences, in file order.
  const TConnectionsFile file = TConnectionsFile::Read(WriteIni(dir, text));
  QStringList read;
  for (const TDemoConnection& c : file.Connections) read << Summary(c);
  QCOMPARE(read, connections);
  QCOMPARE(file.Problems, problems);
}

void ConnectionsFileTest::windowNamesTheLinesAtStart() {
  QTemporaryDir dir;
  auto answers = std::make_unique<testing::TTestDialogs>();
  // The raw pointer is taken before the move, because answers is empty once the window owns the
  // dialogs.
  testing::TTestDialogs* dialogs = answers.get();
  TDemoSetup setup;
  setup.SamplePath = testing::SampleDatabasePath();
  setup.DataFolder = dir.path();
  setup.ConnectionsFile =
      WriteIni(dir, "[Good]\nhost=h\n[]\nhost=x\n[Bad port]\nport=notanumber\n");
  TfmMain window(setup, std::move(answers));
  window.show();
  // QTRY_COMPARE keeps the event loop running until the message arrives, and a count of one shows
  // that all problems come in a single message.
  QTRY_COMPARE(dialogs->Errors.size(), 1);
  const QString message = dialogs->Errors.first();
  QVERIFY2(message.contains(QDir::toNativeSeparators(setup.ConnectionsFile)), qPrintable(message));
  QVERIFY2(message.contains("line 3: a section without a name is skipped."), qPrintable(message));
  QVERIFY2(message.contains("line 6: port \"notanumber\""), qPrintable(message));
  // The rest of the file is used: the good server and the one whose port was bad are listed;
  // the nameless section is not.
  QVERIFY(window.cbDatabase->findText("Good") >= 0);
  QVERIFY(window.cbDatabase->findText("Bad port") >= 0);
  // An empty name is never listed, so the nameless section left no entry behind.
  QCOMPARE(window.cbDatabase->findText(""), -1);
}

int RunConnectionsFileTests(int argc, char** argv) {
  ConnectionsFileTest test;
  // Passing argc and argv on lets QTest's command-line options choose which of the three slots
  // run.
  return QTest::qExec(&test, argc, argv);
}

#include "connections_file_test.moc"
