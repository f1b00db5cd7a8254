// The main window's look: tool icons sharp at pixel ratio 2 and visible on a dark palette, and
// the Builder and SQL pages on a dark palette.
#include <QAction>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "../diagram/DarkPalette.h"
#include "DVColor.h"
#include "DVTable.h"
#include "DVSQLDravel.h"
#include "DemoTestSupport.h"
#include "MainForm.h"
#include "Screenshot.h"
#include "SqlEditor.h"
#include "ToolIcons.h"

using namespace dravel;
using namespace dravel::demo;

namespace {

struct TToolCase {
  const char* name;
  QAction* TfmMain::*action;
  QStyle::StandardPixmap icon;
};
const TToolCase kTools[] = {
    {"Load", &TfmMain::tbLoad, QStyle::SP_DialogOpenButton},
    {"Save", &TfmMain::tbSave, QStyle::SP_DialogSaveButton},
    {"Execute", &TfmMain::tbExecute, QStyle::SP_MediaPlay},
    {"Clear", &TfmMain::tbClear, QStyle::SP_DialogDiscardButton},
};

std::unique_ptr<TfmMain> Window(const QString& dataFolder) {
  TDemoSetup setup;
  setup.SamplePath = testing::SampleDatabasePath();
  setup.DataFolder = dataFolder;
  auto window = std::make_unique<TfmMain>(setup, std::make_unique<testing::TTestDialogs>());
  window->resize(900, 560);
  return window;
}

// How far the most distinct opaque pixel stands out from the ground.
double BestContrast(const QPixmap& pixmap, const QColor& ground) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  double best = 1.0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) >= 128)
        best = std::max(best, ContrastRatio(QColor::fromRgb(image.pixel(x, y)), ground));
  return best;
}

}  // namespace

class WindowLookTest : public QObject {
  Q_OBJECT
 private slots:
  void toolIconsAreSharpAtEveryPixelRatio();
  void toolIconsStayVisibleOnADarkPalette();
  void pagesOnADarkPalette();
};

// On the light palette the icons are the style's own, in the sizes for both pixel ratios.
void WindowLookTest::toolIconsAreSharpAtEveryPixelRatio() {
  QTemporaryDir folder;
  const auto window = Window(folder.path());
  for (const TToolCase& tool : kTools) {
    const QIcon icon = (window.get()->*tool.action)->icon();
    const QIcon own = window->style()->standardIcon(tool.icon);
    for (qreal ratio : {1.0, 2.0}) {
      const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
      QVERIFY2(pixmap.size() == QSize(16, 16) * ratio, tool.name);
      QCOMPARE(pixmap.devicePixelRatio(), ratio);
      QVERIFY2(pixmap.toImage() == own.pixmap(QSize(16, 16), ratio).toImage(), tool.name);
    }
  }
}

void WindowLookTest::toolIconsStayVisibleOnADarkPalette() {
  QTemporaryDir folder;
  const auto window = Window(folder.path());
  const QPalette dark = test::DarkPalette();
  const QColor ground = dark.color(QPalette::Window);
  // The style's black arrow would vanish on the dark tool bar.
  QVERIFY(BestContrast(window->style()->standardIcon(QStyle::SP_MediaPlay).pixmap(16), ground) <
          3.0);
  window->setPalette(dark);
  for (const TToolCase& tool : kTools) {
    const QIcon icon = (window.get()->*tool.action)->icon();
    for (qreal ratio : {1.0, 2.0}) {
      const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
      QCOMPARE(pixmap.size(), QSize(16, 16) * ratio);
      const double contrast = BestContrast(pixmap, ground);
      QVERIFY2(contrast >= 3.0,
               qPrintable(QString("%1 at %2: %3").arg(tool.name).arg(ratio).arg(contrast)));
    }
  }
  // Back on the light palette the icons are the style's own again.
  window->setPalette(QPalette());
  const QIcon play = window->tbExecute->icon();
  QVERIFY(play.pixmap(16).toImage() ==
          window->style()->standardIcon(QStyle::SP_MediaPlay).pixmap(16).toImage());
}

void WindowLookTest::pagesOnADarkPalette() {
  QTemporaryDir folder;
  const auto window = Window(folder.path());
  window->setPalette(test::DarkPalette());
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  window->ChooseDatabase("Sample");
  window->Dravel->SetSQL(
      "SELECT customer.Company, orders.OrderNo, orders.SaleDate FROM customer "
      "INNER JOIN orders ON (customer.CustNo = orders.CustNo) WHERE orders.OrderNo > 5");
  QCOMPARE(window->Dravel->TableList()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TDVTable* table = window->Dravel->TableList()->Items(i);
    QVERIFY(ContrastRatio(table->CaptionInkColor(), table->CaptionColor()) >= kReadableContrast);
  }
  dravel::test::SaveScreenshot(window.get(), "builder-dark");
  window->Pages->setCurrentWidget(window->tsSQL);
  QVERIFY(window->mmSQL->toPlainText().startsWith("SELECT"));
  dravel::test::SaveScreenshot(window.get(), "sql-dark");
}

int RunWindowLookTests(int argc, char** argv) {
  WindowLookTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_look_test.moc"
