// A megabyte pasted on the SQL page keeps the window answering: the editor's heavy work on a
// large text is spread over the event loop's turns, so that the longest pause of the loop is
// no longer than with a small text.
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

// A statement of many lines, `bytes` long.
QString Statement(int bytes) {
  QString text = "SELECT\n";
  for (int i = 0; text.size() < bytes; ++i)
    text +=
        QString("  \"customer\".\"Company\" AS \"c%1\", 'text %1' || 42.5, -- note %1\n").arg(i);
  return text + "  1\nFROM\n  \"customer\"\n";
}

// The longest pause of the event loop, in ms, from pasting `text` on the SQL page until the
// loop has turned quietly for a while.
qint64 LongestPause(Scene& scene, const QString& text) {
  TfmMain& w = *scene.window;
  w.mmSQL->setPlainText(QString());
  QApplication::clipboard()->setText(text);
  w.mmSQL->setFocus();
  QCoreApplication::processEvents();
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  QTimer meter;
  QObject::connect(&meter, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  bool pasted = false;
  QTimer::singleShot(5, [&] {
    QTest::keyClick(w.mmSQL, Qt::Key_V, Qt::ControlModifier);
    pasted = true;
  });
  clock.start();
  meter.start(1);
  // Until the paste is done and the loop has turned for a second more.
  QTest::qWaitFor([&] { return pasted && clock.elapsed() > 1500; }, 60000);
  meter.stop();
  return longest;
}

}  // namespace

class LargePasteTest : public QObject {
  Q_OBJECT
 private slots:
  void megabytePasteKeepsTheWindowAnswering();
};

void LargePasteTest::megabytePasteKeepsTheWindowAnswering() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ClickTab(w.tsSQL);
  const QString small = Statement(64 * 1024), large = Statement(1024 * 1024);
  // A busy machine may hold any loop for a while; a paste that holds it does so every time, so
  // the pauses are measured again, up to three times, before the paste is blamed.
  qint64 smallPause = 0, largePause = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    smallPause = LongestPause(scene, small);
    QCOMPARE(w.mmSQL->toPlainText(), small);
    largePause = LongestPause(scene, large);
    QCOMPARE(w.mmSQL->toPlainText(), large);
    // One undo takes the whole paste back.
    w.mmSQL->undo();
    QCOMPARE(w.mmSQL->toPlainText(), QString());
    qInfo("Longest pause of the event loop: %lld ms pasting 64 KB, %lld ms pasting 1 MB",
          smallPause, largePause);
    // Sixteen times the text may not hold the loop much longer than the small text does (a
    // megabyte put in at once held it about ten times as long).
    if (largePause <= 4 * std::max<qint64>(smallPause, 20)) break;
  }
  QVERIFY2(largePause <= 4 * std::max<qint64>(smallPause, 20),
           qPrintable(QString("%1 ms against %2 ms").arg(largePause).arg(smallPause)));
}

int RunLargePasteTests(int argc, char** argv) {
  LargePasteTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "large_paste_test.moc"
