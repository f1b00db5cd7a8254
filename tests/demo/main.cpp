// Runs the demo's test classes one after another in one application, each in a home folder of
// its own. DRAVEL_TEST_SHUFFLE=SEED runs them in an order drawn from SEED, which shows that no
// class lives on another's leftovers; DRAVEL_TEST_CLASSES=A,B runs only the classes named.
#include <QApplication>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "DemoFonts.h"
#include "TestClassHome.h"

// Runners of the test classes; main adds up what each returns, which for the runners shown here is
// QTest::qExec's count of failed tests.
int RunTextAndEngineTests(int argc, char** argv);
int RunOptionsDialogTests(int argc, char** argv);
int RunMainWindowTests(int argc, char** argv);
int RunUnsavedChangesTests(int argc, char** argv);
int RunPersistenceTests(int argc, char** argv);
int RunExportAndKeysTests(int argc, char** argv);
int RunSqlEditorTests(int argc, char** argv);
int RunWindowLookTests(int argc, char** argv);
int RunQueryRunTests(int argc, char** argv);
int RunFileSafetyTests(int argc, char** argv);
int RunDatabaseListTests(int argc, char** argv);
int RunRefusedTextTests(int argc, char** argv);
int RunResultRowsTests(int argc, char** argv);
int RunTextFileTests(int argc, char** argv);
int RunTableListTests(int argc, char** argv);
int RunDialectWalkTests(int argc, char** argv);
int RunConnectionsFileTests(int argc, char** argv);
int RunSlowServerTests(int argc, char** argv);
int RunResultMemoryTests(int argc, char** argv);
int RunUnreadableDatabaseTests(int argc, char** argv);
int RunLargePasteTests(int argc, char** argv);
int RunKeptSettingsTests(int argc, char** argv);
int RunHandWrittenStatementTests(int argc, char** argv);
int RunLayoutFileTests(int argc, char** argv);
int RunRecoveryTests(int argc, char** argv);
int RunKeyboardBuildTests(int argc, char** argv);
int RunHeapRoomTests(int argc, char** argv);
int RunDiagramCountsTests(int argc, char** argv);

int main(int argc, char** argv) {
  // Widgets and QTest need the application object, so it is built before any other step; the same
  // argc and argv are later handed to every runner.
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(demo);
  dravel::demo::InstallFontSubstitutes();
  // Settings and data folders of the tests stay out of the user's own.
  QStandardPaths::setTestModeEnabled(true);
  // QSettings built with no arguments, as the tests use it, are found by these two names, so every
  // class reads and writes this pair and not the real application's.
  QApplication::setOrganizationName("SQL Dravel Tests");
  QApplication::setApplicationName("Dravel Demo Tests");
  using TRun = int (*)(int, char**);
  // The names are what DRAVEL_TEST_CLASSES is matched against, whole and with case, so
  // "mainwindow" or " MainWindow" selects nothing.
  std::vector<std::pair<const char*, TRun>> runs = {
      {"TextAndEngine", RunTextAndEngineTests}, {"OptionsDialog", RunOptionsDialogTests},
      {"MainWindow", RunMainWindowTests},       {"UnsavedChanges", RunUnsavedChangesTests},
      {"Persistence", RunPersistenceTests},     {"ExportAndKeys", RunExportAndKeysTests},
      {"SqlEditor", RunSqlEditorTests},         {"WindowLook", RunWindowLookTests},
      {"QueryRun", RunQueryRunTests},           {"FileSafety", RunFileSafetyTests},
      {"DatabaseList", RunDatabaseListTests},   {"RefusedText", RunRefusedTextTests},
      {"ResultRows", RunResultRowsTests},       {"TextFile", RunTextFileTests},
      {"TableList", RunTableListTests},         {"DialectWalk", RunDialectWalkTests},
      {"ConnectionsFile", RunConnectionsFileTests}, {"SlowServer", RunSlowServerTests},
      {"ResultMemory", RunResultMemoryTests},
      {"UnreadableDatabase", RunUnreadableDatabaseTests},
      {"LargePaste", RunLargePasteTests},
      {"KeptSettings", RunKeptSettingsTests},
      {"HandWrittenStatement", RunHandWrittenStatementTests},

      {"LayoutFile", RunLayoutFileTests},
      {"Recovery", RunRecoveryTests},
      {"KeyboardBuild", RunKeyboardBuildTests},
      {"HeapRoom", RunHeapRoomTests},
      {"DiagramCounts", RunDiagramCountsTests}};
  bool seeded = false;
  // A value that is unset or not a number leaves seeded false and keeps the listed order; a
  // negative one wraps when stored as unsigned, so -1 gives seed 4294967295.
  const unsigned seed = qEnvironmentVariableIntValue("DRAVEL_TEST_SHUFFLE", &seeded);
  if (seeded) {
    // One seed gives one order with one standard library, since std::shuffle's steps are left to
    // each library, so a printed order can be repeated on the same build.
    std::shuffle(runs.begin(), runs.end(), std::mt19937(seed));
    std::printf("Test classes in the order of seed %u:", seed);
    for (const auto& run : runs) std::printf(" %s", run.first);
    std::printf("\n");
  }
  const QStringList only =
      qEnvironmentVariable("DRAVEL_TEST_CLASSES").split(',', Qt::SkipEmptyParts);
  int failed = 0;
  for (const auto& run : runs) {
    if (!only.isEmpty() && !only.contains(run.first)) continue;
    // Built inside the loop, the home lasts for one class only and is gone before the next class's
    // home is made.
    const dravel::demo::testing::TTestClassHome home;
    // Failures add up across classes; main returns the total, so zero means every class that ran
    // passed.
    failed += run.second(argc, argv);
  }
  return failed;
}
