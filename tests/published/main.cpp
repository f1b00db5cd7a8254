// Runs the test classes of the published interface one after another in one application.
#include <QApplication>

int RunPublishedTests(int argc, char** argv);
int RunSettingsTests(int argc, char** argv);
int RunLinkPropTests(int argc, char** argv);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  for (auto run : {RunPublishedTests, RunSettingsTests, RunLinkPropTests})
    failed += run(argc, argv);
  return failed;
}
