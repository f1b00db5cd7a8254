// What the demo keeps between runs: the designer's options, the window and its splitters, the
// check items, the database, the data folder and the recent files.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

#include "DVOptionsForm.h"
#include "DVSQLDravel.h"
#include "DemoSetup.h"
#include "RestartScene.h"
#include "Screenshot.h"
#include "SqlEditor.h"

using namespace dravel;
using namespace dravel::demo;
using testing::TRestartScene;

namespace {

// The visible recent-file items of the File menu, by their texts.
QStringList RecentItems(const TfmMain& w) {
  // Only visible entries of miRecentFiles are collected, so slots that hold no file stay out and
  // an empty result means the menu shows no recent file.
  QStringList texts;
  for (QAction* item : w.miRecentFiles)
    if (item->isVisible()) texts << item->text();
  return texts;
}

}  // namespace

// QTest::qExec runs each private slot as a test, and a slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class PersistenceTest : public QObject {
  Q_OBJECT
 private slots:
  void settingsSurviveARestart();
  void damagedSettingsStartWithTheirDefaults();
  void startDatabase_data();
  void startDatabase();
  void recentFilesKeepOrderAndCap_data();
  void recentFilesKeepOrderAndCap();
  void recentFilesMenu();
};

// Changes the options, database, view flags, geometry, splitter, tab height and recent files in
// one window, restarts it, then checks that each came back.
void PersistenceTest::settingsSurviveARestart() {
  TRestartScene scene;
  // The tests write their own settings file, never the user's.
  QVERIFY(QSettings().fileName().contains("/.qttest/"));
  TfmMain* w = scene.window.get();
  // The first run opens on the first database listed.
  QCOMPARE(w->cbDatabase->currentText(), QString("Sample"));

  // A cancelled options dialog writes nothing; a confirmed one is kept at once, and only what
  // is off its default.
  scene.dialogs->OnExec = [](QDialog* dialog) {
    auto* form = qobject_cast<TfmDVOptions*>(dialog);
    form->cbKeywordsFormat->setCurrentIndex(form->cbKeywordsFormat->findText("Uppercase"));
    form->cbConditionButton->setCurrentIndex(form->cbConditionButton->findText("Raised"));
    form->chSorting->setChecked(false);
    // The handler edits the form and then rejects it, so the check below proves that edits without
    // acceptance do not reach the settings file.
    return int(QDialog::Rejected);
  };
  const QString settingsFile = QSettings().fileName();
  // The raw bytes are compared, so any write at all, even one that rewrites unchanged values,
  // would fail the check.
  const QByteArray beforeCancel = TRestartScene::ReadFile(settingsFile);
  w->miDVOptions->trigger();
  QCOMPARE(TRestartScene::ReadFile(settingsFile), beforeCancel);
  // The handler is copied first because OnExec is replaced next; calling OnExec from inside the
  // new handler would call that handler again.
  const auto confirm = scene.dialogs->OnExec;
  scene.dialogs->OnExec = [confirm](QDialog* dialog) {
    confirm(dialog);
    return int(QDialog::Accepted);
  };
  w->miDVOptions->trigger();
  {
    QSettings settings;
    settings.beginGroup("designer");
    // The stored values are enum names such as dvfmUpperCase, not the combo texts the form shows.
    QCOMPARE(settings.value("ScriptFormat/KeywordsFormat").toString(), QString("dvfmUpperCase"));
    QCOMPARE(settings.value("Style/ButtonStyle").toString(), QString("dvsRaise"));
    // Options the dialog left alone must have no key at all, which shows that only values off
    // their default are written.
    for (const char* atDefault : {"Options", "Palette/ActiveCondition", "QuoteIdentifiers",
                                  "ScriptFormat/FunctionsFormat", "TabHeight"})
      QVERIFY2(!settings.contains(atDefault), atDefault);
  }

  w->ChooseDatabase(TRestartScene::CopyName());
  // The table count below is taken after system tables are switched on, so after the restart it
  // also counts them.
  w->miShowSystem->trigger();
  // After the restart, both the menu item and Dravel's QuoteIdentifiers are expected off, so this
  // toggle must be stored.
  w->miQuoteIdents->trigger();
  const int tables = w->lvTables->topLevelItemCount();
  w->setGeometry(40, 30, 720, 520);
  QCoreApplication::processEvents();
  w->Splitter->setSizes({260, 460});
  w->Dravel->setTabHeight(230);
  QCoreApplication::processEvents();
  // The sizes are read back instead of comparing with {260, 460}, because QSplitter can scale the
  // requested sizes to fit the window.
  const QList<int> splitter = w->Splitter->sizes();
  const QString file = scene.WriteFile("q.sql", "SELECT 1\n");
  QVERIFY(w->LoadFile(file));

  QVERIFY(scene.Restart());
  // Restart replaces the window object, so the pointer is taken again before any check.
  w = scene.window.get();
  QCOMPARE(w->geometry(), QRect(40, 30, 720, 520));
  QCOMPARE(w->Splitter->sizes(), splitter);
  QCOMPARE(w->Dravel->TabHeight(), 230);
  QCOMPARE(w->cbDatabase->currentText(), TRestartScene::CopyName());
  QVERIFY(w->miShowSystem->isChecked());
  QCOMPARE(w->lvTables->topLevelItemCount(), tables);
  QVERIFY(!w->miQuoteIdents->isChecked());
  QVERIFY(!w->Dravel->QuoteIdentifiers());
  QCOMPARE(w->Dravel->ScriptFormatKeywordsFormat(), TSQLDravel::dvfmUpperCase);
  QCOMPARE(w->Dravel->StyleButtonStyle(), TSQLDravel::dvsRaise);
  QVERIFY(!w->Dravel->VisibleTabFlags().testFlag(TSQLDravel::dvtSorting));
  QCOMPARE(w->RecentFiles().Files(), QStringList{file});
  // The settings restored at start are no change to the query.
  QVERIFY(!w->HasUnsavedChanges());
  // The data folder the window used is the program's next one.
  QCOMPARE(PrepareDemo({"dravel-demo"}).Setup.DataFolder, scene.folder.path());
}

void PersistenceTest::damagedSettingsStartWithTheirDefaults() {
  TRestartScene scene;
  {
    QSettings settings;
    // A value that is not a boolean, next to a huge array size and one valid value, checks that
    // each key is judged on its own.
    settings.setValue("showSystemTables", "maybe");
    settings.setValue("designer/Operators/size", "2000000000");
    settings.setValue("designer/QuoteIdentifiers", "false");
  }
  scene.Reopen();
  TfmMain* w = scene.window.get();
  QVERIFY(!w->miShowSystem->isChecked());
  // The bogus size of 2000000000 is not used; the operator list still has its 14 entries.
  QCOMPARE(w->Dravel->Operators().Count(), 14);
  QVERIFY(!w->Dravel->QuoteIdentifiers());  // a good value beside bad ones is taken
  // The status bar notice must name each rejected key and quote the bad value.
  const QString notice = w->statusBar()->currentMessage();
  QVERIFY2(notice.contains("showSystemTables") && notice.contains("\"maybe\"") &&
               notice.contains("designer/Operators/size"),
           qPrintable(notice));
}

// "last" is the stored database setting, "given" the database named at start, and "chosen" the one
// expected in the combo.
void PersistenceTest::startDatabase_data() {
  QTest::addColumn<QString>("last");
  QTest::addColumn<QString>("given");
  QTest::addColumn<QString>("chosen");
  const QString copy = TRestartScene::CopyName();
  QTest::newRow("first run: the first") << QString() << QString() << "Sample";
  QTest::newRow("last one again") << copy << QString() << copy;
  QTest::newRow("last one gone: the first") << "gone.sqlite" << QString() << "Sample";
  // A database named at start wins over the one stored from the last run.
  QTest::newRow("command line first") << copy << "Sample"
                                      << "Sample";
}

void PersistenceTest::startDatabase() {
  QFETCH(QString, last);
  QFETCH(QString, given);
  QFETCH(QString, chosen);
  TRestartScene scene;
  QSettings().setValue("database", last);
  scene.Reopen(given);
  QCOMPARE(scene.window->cbDatabase->currentText(), chosen);
  // Each row here expects a database, so each one requires the 8 tables that Sample and its copy
  // hold.
  QCOMPARE(scene.window->lvTables->topLevelItemCount(), chosen.isEmpty() ? 0 : 8);
}

void PersistenceTest::recentFilesKeepOrderAndCap_data() {
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<QStringList>("added");
  QTest::addColumn<QStringList>("expected");
  QStringList ten, lastEightNewestFirst;
  for (int i = 1; i <= 10; ++i) ten << QString("/q/%1.sql").arg(i);
  // Paths added as 1 to 10 leave 10 as the newest, so the eight kept run from 10 down to 3.
  for (int i = 10; i >= 3; --i) lastEightNewestFirst << QString("/q/%1.sql").arg(i);
  QTest::newRow("newest first") << QStringList() << QStringList{"/q/a.sql", "/q/b.sql", "/q/c.sql"}
                                << QStringList{"/q/c.sql", "/q/b.sql", "/q/a.sql"};
  QTest::newRow("again moves to the front")
      << QStringList() << QStringList{"/q/a.sql", "/q/b.sql", "/q/a.sql"}
      << QStringList{"/q/a.sql", "/q/b.sql"};
  // Both spellings name the same file, so the list keeps one entry.
  QTest::newRow("one file in two spellings")
      << QStringList() << QStringList{"/q/a.sql", "/q/./x/../a.sql"} << QStringList{"/q/a.sql"};
  QTest::newRow("eight at most") << QStringList() << ten << lastEightNewestFirst;
  QTest::newRow("added to a stored list")
      << QStringList{"/q/b.sql", "/q/a.sql"} << QStringList{"/q/a.sql"}
      << QStringList{"/q/a.sql", "/q/b.sql"};
  // A settings file edited by hand: repeated entries once, blanks dropped, the newest eight.
  QStringList stored = QStringList{"/q/x.sql", "", "/q/x.sql"} + ten;
  // Traced: 13 stored entries, minus the blank (12), minus the repeated x (11), then the first
  // eight are kept: x and 1 to 7.
  QTest::newRow("stored list tidied")
      << stored << QStringList() << (QStringList{"/q/x.sql"} + ten.mid(0, 7));
}

void PersistenceTest::recentFilesKeepOrderAndCap() {
  QFETCH(QStringList, stored);
  QFETCH(QStringList, added);
  QFETCH(QStringList, expected);
  // The stored list is tidied when the object is built, as the row that adds nothing shows.
  TRecentFiles recent(stored);
  for (const QString& path : added) recent.Add(path);
  QCOMPARE(recent.Files(), expected);
}

void PersistenceTest::recentFilesMenu() {
  TRestartScene scene;
  TfmMain& w = *scene.window;
  QCOMPARE(RecentItems(w), QStringList());
  const QString first = scene.WriteFile("first.sql", "SELECT 1\n");
  // The & in this name must be doubled in the menu text, because a single & marks a shortcut key,
  // as the &1 and &2 prefixes do.
  const QString second = scene.WriteFile("a&b.sql", "SELECT 2\n");
  QVERIFY(w.LoadFile(first));
  // Saving under a new name puts that file first, ahead of the one loaded before it.
  QVERIFY(w.SaveFile(second));
  QCOMPARE(RecentItems(w),
           (QStringList{"&1 " + QString(second).replace("&", "&&"), "&2 " + first}));

  // The items stand between Save As and Exit.
  QMenu* fileMenu = w.menuBar()->actions().first()->menu();
  const QList<QAction*> menu = fileMenu->actions();
  // The screenshot is taken only when DRAVEL_SCREENSHOTS is set, so normal runs never pop up the
  // menu.
  if (!qEnvironmentVariableIsEmpty("DRAVEL_SCREENSHOTS")) {
    fileMenu->popup(w.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(fileMenu));
    dravel::test::SaveScreenshot(fileMenu, "recent-files");
    fileMenu->hide();
  }
  QVERIFY(menu.indexOf(w.miSaveAs) < menu.indexOf(w.miRecentFiles[0]));
  QVERIFY(menu.indexOf(w.miRecentFiles.back()) < menu.indexOf(w.miExit));

  // Opening one loads it and puts it first.
  w.miRecentFiles[1]->trigger();
  // Item 1 was the older file, first, and opening it moves it back to the front.
  QCOMPARE(w.FileName(), first);
  QCOMPARE(w.mmSQL->toPlainText(), QString("SELECT 1\n"));
  QCOMPARE(w.RecentFiles().Files(), (QStringList{first, second}));

  // A changed query is not dropped for a recent file without asking.
  w.ChooseDatabase("Sample");
  // Adding a table changes the query, so leaving it for a recent file needs the save question;
  // Cancel keeps the current file.
  scene.AddTable("parts");
  scene.dialogs->SaveAnswer = TSaveAnswer::Cancel;
  w.miRecentFiles[1]->trigger();
  QCOMPARE(scene.dialogs->SaveQuestions, 1);
  QCOMPARE(w.FileName(), first);

  // A file that is gone is reported and taken off the list.
  QVERIFY(QFile::remove(second));
  // Item 1 is now second, which was just deleted, and the query is still changed from before.
  w.miRecentFiles[1]->trigger();
  QCOMPARE(scene.dialogs->Errors.size(), 1);
  QVERIFY(scene.dialogs->Errors.first().contains("a&b.sql"));
  QCOMPARE(w.RecentFiles().Files(), QStringList{first});
  QCOMPARE(RecentItems(w), QStringList{"&1 " + first});
  // No second save question was asked: the missing file is reported before the unsaved query is
  // touched.
  QCOMPARE(scene.dialogs->SaveQuestions, 1);
}

// Returns the result of QTest::qExec, which is nonzero if any test failed.
int RunPersistenceTests(int argc, char** argv) {
  PersistenceTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "persistence_test.moc"
