// Runs the test classes of the selection and sorting panels one after another in one
// application.
#include <QApplication>

int RunSelectPanelTests(int argc, char** argv);
int RunOrderPanelTests(int argc, char** argv);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  for (auto run : {RunSelectPanelTests, RunOrderPanelTests}) failed += run(argc, argv);
  return failed;
}
