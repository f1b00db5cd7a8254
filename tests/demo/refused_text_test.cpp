// A statement the designer cannot read stays exactly as the user typed it: on the SQL page, in
// the file saved from any page, and in what runs from any page; the Builder page says why it is
// empty until the user builds there. A file loaded on any page is read into the designer, and a
// save writes only what the user has seen.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTabWidget>

#include "SqlTextMapping.h"
#include "LayoutBlock.h"
#include "WindowScene.h"

using namespace dravel::demo;
using testing::Scene;

namespace {

// NOT INDEXED is SQLite's own clause, which the designer does not read.
const QString kRefused = "SELECT Company, City FROM customer NOT INDEXED WHERE Country = 'US'";
const QString kRefusedMessage = "Invalid token 'NOT' at position 36 of line 1.";
const QString kNotReadLine = "This statement was not read into the designer: " + kRefusedMessage;

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The window on the sample database with the refused statement typed on the SQL page and run
// with F9, as the user did.
struct RefusedScene : Scene {
  RefusedScene() {
    ChooseDatabase("Sample");
    ClickTab(window->tsSQL);
    window->mmSQL->setFocus();
    QTest::keyClicks(window->mmSQL, kRefused);
    QTest::keyClick(window->mmSQL, Qt::Key_F9);
    QVERIFY(WaitForRun());
  }
};

// The Builder page's line that the designer could not read the statement.
bool NotReadShown(const TfmMain& w) {
  return !w.laNotRead->isHidden() && w.laNotRead->text() == kNotReadLine;
}

}  // namespace

class RefusedTextTest : public QObject {
  Q_OBJECT
 private slots:
  void refusedTextStaysAsTyped();
  void errorBoxShowsOverTheSqlPage();
  void everyPathKeepsTheTypedText_data();
  void everyPathKeepsTheTypedText();
  void changedDesignerQueryTakesOver();
  void loadedFileShowsOnEveryPage_data();
  void loadedFileShowsOnEveryPage();
};

void RefusedTextTest::refusedTextStaysAsTyped() {
  RefusedScene scene;
  TfmMain& w = *scene.window;
  // The box tells, the statement runs all the same, the Result page shows its rows.
  QCOMPARE(scene.dialogs->Errors, QStringList{kRefusedMessage});
  QCOMPARE(w.Pages->currentWidget(), w.tsResult);
  QCOMPARE(w.Query().SQL, kRefused);
  QCOMPARE(scene.ResultRows(), 2);

  scene.ClickTab(w.tsBuilder);
  QCOMPARE(w.Pages->currentWidget(), w.tsBuilder);
  QVERIFY(NotReadShown(w));
  // Nothing read up to the error stands in the designer for the statement.
  QCOMPARE(w.Dravel->TableList()->Count(), 0);
  QCOMPARE(w.Dravel->GetSQL(), QString());
  testing::Snapshot(&w, "run-builder-not-read");

  scene.ClickTab(w.tsSQL);
  QCOMPARE(w.mmSQL->toPlainText(), kRefused);
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  testing::Snapshot(&w, "run-sql-kept");
  // Clear ends it: an empty designer holds the empty page.
  w.miClear->trigger();
  scene.ClickTab(w.tsBuilder);
  QVERIFY(!w.laNotRead->isVisibleTo(&w));
}

// Leaving the SQL page with a statement the designer cannot read keeps the user there: the box
// that says why stands over the SQL page, not over a Builder page that then snaps back.
void RefusedTextTest::errorBoxShowsOverTheSqlPage() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  scene.ClickTab(w.tsSQL);
  w.mmSQL->setFocus();
  QTest::keyClicks(w.mmSQL, kRefused);
  QStringList pagesBehindTheBox;
  scene.dialogs->WhileErrorShown = [&] {
    pagesBehindTheBox << w.Pages->tabText(w.Pages->currentIndex());
  };
  scene.ClickTab(w.tsBuilder);
  QCOMPARE(scene.dialogs->Errors, QStringList{kRefusedMessage});
  QCOMPARE(pagesBehindTheBox, QStringList{"SQL"});
  QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
  QCOMPARE(w.mmSQL->toPlainText(), kRefused);
  scene.dialogs->WhileErrorShown = nullptr;
}

void RefusedTextTest::everyPathKeepsTheTypedText_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("action");
  for (const char* page : {"Builder", "SQL", "Result"})
    for (const char* action : {"Save", "Save As", "Execute"})
      QTest::addRow("%s, %s", page, action) << QString(page) << QString(action);
}

void RefusedTextTest::everyPathKeepsTheTypedText() {
  QFETCH(QString, page);
  QFETCH(QString, action);
  RefusedScene scene;
  TfmMain& w = *scene.window;
  QWidget* shown = page == "Builder" ? w.tsBuilder : page == "SQL" ? w.tsSQL : w.tsResult;
  if (w.Pages->currentWidget() != shown) scene.ClickTab(shown);
  QCOMPARE(w.Pages->currentWidget(), shown);
  const QString file = scene.folder.filePath("typed.sql");
  scene.dialogs->NextFile = file;
  if (action == "Execute") {
    w.Query().SQL.clear();
    w.miExecute->trigger();
    QVERIFY(scene.WaitForRun());
    // The Result page runs nothing; the other pages run the typed text.
    QCOMPARE(w.Query().SQL, shown == w.tsResult ? QString() : kRefused);
  } else {
    (action == "Save" ? w.miSave : w.miSaveAs)->trigger();
    QCOMPARE(FileBytes(file), (kRefused + "\n").toUtf8());
  }
  QCOMPARE(w.mmSQL->toPlainText(), kRefused);
  QVERIFY(NotReadShown(w));
}

void RefusedTextTest::changedDesignerQueryTakesOver() {
  RefusedScene scene;
  TfmMain& w = *scene.window;
  scene.ClickTab(w.tsBuilder);
  QVERIFY(NotReadShown(w));
  // The user builds a query: the line goes, and the designer's query is the SQL page's.
  scene.DoubleClickTable("vendors");
  QVERIFY(!w.laNotRead->isVisibleTo(&w));
  // Taken down again, the designer has no query of its own: the line and the typed text stay.
  scene.Table("vendors")->CloseTable();
  scene.Click(QPoint(400, 300));
  QVERIFY(NotReadShown(w));
  scene.ClickTab(w.tsResult);
  QCOMPARE(w.mmSQL->toPlainText(), kRefused);
  scene.ClickTab(w.tsBuilder);
  scene.DoubleClickTable("vendors");
  QVERIFY(!w.laNotRead->isVisibleTo(&w));
  scene.Tick("vendors", "VendorName");
  scene.ClickTab(w.tsSQL);
  QCOMPARE(w.mmSQL->toPlainText(), EditorTextOf(w.Dravel->GetSQL()));
  QVERIFY(w.mmSQL->toPlainText().contains("\"vendors\".\"VendorName\""));
}

void RefusedTextTest::loadedFileShowsOnEveryPage_data() {
  QTest::addColumn<QString>("page");
  QTest::newRow("Builder") << "Builder";
  QTest::newRow("SQL") << "SQL";
}

void RefusedTextTest::loadedFileShowsOnEveryPage() {
  QFETCH(QString, page);
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  // A file as the designer writes it, and one typed by hand that it cannot read.
  const QByteArray designed =
      "SELECT \n  \"vendors\".\"VendorName\"\nFROM\n  \"vendors\"\nWHERE\n"
      "  (\"vendors\".\"Country\" = 'Belize')\n";
  const QString designedFile = scene.folder.filePath("designed.sql");
  const QString refusedFile = scene.folder.filePath("refused.sql");
  WriteFile(designedFile, designed);
  WriteFile(refusedFile, (kRefused + "\n").toUtf8());
  QWidget* shown = page == "Builder" ? w.tsBuilder : w.tsSQL;
  if (w.Pages->currentWidget() != shown) scene.ClickTab(shown);

  scene.dialogs->NextFile = designedFile;
  w.miLoad->trigger();
  QCOMPARE(w.Pages->currentWidget(), shown);
  QCOMPARE(w.Dravel->TableList()->Count(), 1);
  QVERIFY(scene.Table("vendors"));
  QCOMPARE(w.mmSQL->toPlainText(), QString::fromUtf8(designed));
  QVERIFY(!w.laNotRead->isVisibleTo(&w));
  // F2 writes what the designer and the SQL page show: the statement stays byte for byte, and
  // the diagram's layout follows it.
  w.miSave->trigger();
  QCOMPARE(SplitLayoutBlock(QString::fromUtf8(FileBytes(designedFile))).Statement + "\n",
           QString::fromUtf8(designed));
  QVERIFY(!w.HasUnsavedChanges());

  // A file the designer cannot read: the page holds it, the Builder page says why, and F2
  // writes it back unchanged.
  scene.dialogs->NextFile = refusedFile;
  w.miLoad->trigger();
  QCOMPARE(w.Dravel->TableList()->Count(), 0);
  QCOMPARE(w.mmSQL->toPlainText(), kRefused + "\n");
  QCOMPARE(scene.dialogs->Errors, QStringList());
  w.miSave->trigger();
  QCOMPARE(FileBytes(refusedFile), (kRefused + "\n").toUtf8());
  if (shown == w.tsBuilder) {
    QVERIFY(NotReadShown(w));
  } else {
    // Leaving the page after a file the designer refused reports it as typed text would.
    scene.ClickTab(w.tsBuilder);
    QCOMPARE(scene.dialogs->Errors, QStringList{kRefusedMessage});
    QCOMPARE(w.Pages->currentWidget(), w.tsSQL);
  }
}

int RunRefusedTextTests(int argc, char** argv) {
  RefusedTextTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "refused_text_test.moc"
