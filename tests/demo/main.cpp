// Runs the demo's test classes one after another in one application.
#include <QApplication>
#include <QStandardPaths>

#include "DemoFonts.h"

int RunTextAndEngineTests(int argc, char** argv);
int RunOptionsDialogTests(int argc, char** argv);
int RunMainWindowTests(int argc, char** argv);
int RunUnsavedChangesTests(int argc, char** argv);
int RunPersistenceTests(int argc, char** argv);
int RunExportAndKeysTests(int argc, char** argv);
int RunSqlEditorTests(int argc, char** argv);
int RunWindowLookTests(int argc, char** argv);
int RunQueryRunTests(int argc, char** argv);
int RunRefusedTextTests(int argc, char** argv);
int RunResultRowsTests(int argc, char** argv);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(demo);
  dravel::demo::InstallFontSubstitutes();
  // Settings and data folders of the tests stay out of the user's own.
  QStandardPaths::setTestModeEnabled(true);
  QApplication::setOrganizationName("SQL Dravel Tests");
  QApplication::setApplicationName("Dravel Demo Tests");
  int failed = 0;
  for (auto run :
       {RunTextAndEngineTests, RunOptionsDialogTests, RunMainWindowTests, RunUnsavedChangesTests,
        RunPersistenceTests, RunExportAndKeysTests, RunSqlEditorTests, RunWindowLookTests,
        RunQueryRunTests, RunRefusedTextTests, RunResultRowsTests})
    failed += run(argc, argv);
  return failed;
}
