// Runs the test classes of the designer's tabs one after another in one application.
#include <QApplication>

int RunTabsTests(int argc, char** argv);
int RunWalkTests(int argc, char** argv);
int RunHistoryTests(int argc, char** argv);
int RunHandWrittenTests(int argc, char** argv);
int RunNotesTests(int argc, char** argv);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The walk on the sample database makes it from the demo's bundled script.
  Q_INIT_RESOURCE(demo);
  int failed = 0;
  for (auto run : {RunTabsTests, RunWalkTests, RunHistoryTests, RunHandWrittenTests, RunNotesTests}) failed += run(argc, argv);
  return failed;
}
