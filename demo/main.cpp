// SQL Dravel demo: the designer over SQLite files and PostgreSQL servers.
#include <QApplication>
#include <QIcon>

#include "DVGlyphs.h"
#include "DemoDialogs.h"
#include "DemoFonts.h"
#include "DemoSetup.h"
#include "HeapRoom.h"
#include "MainForm.h"

int main(int argc, char* argv[]) {
  dravel::demo::KeepFreedMemory();
  QApplication app(argc, argv);
  QApplication::setOrganizationName("SQL Dravel");
  QApplication::setApplicationName("Dravel Demo");
  Q_INIT_RESOURCE(demo);
  QApplication::setWindowIcon(QIcon(dravel::TDVGlyphs(2.0).Pixmap(dravel::dvgTable)));

  using namespace dravel::demo;
  InstallFontSubstitutes();
  const TDemoStart start = PrepareDemo(QApplication::arguments());
  TfmMain window(start.Setup, std::make_unique<TDemoDialogs>());
  // Before showing, so that the window opens where it was left.
  window.RestoreSettings();
  window.show();
  if (!start.Error.isEmpty())
    window.Dialogs().ShowError(&window, window.windowTitle(), start.Error);
  window.ChooseStartDatabase(start.Database);
  if (!window.OfferRecovery() && !start.File.isEmpty()) window.LoadFile(start.File);
  return app.exec();
}
