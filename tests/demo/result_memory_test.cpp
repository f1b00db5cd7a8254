// The rows of a result are kept compactly: every value comes back as it went in, five million
// rows of four short texts take well under a gigabyte, Clear and a new run give the memory back,
// and the grid ends at the last row.
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "DBNavigator.h"
#include "RowStore.h"
#include "WindowScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::Scene;

namespace {

// A field of /proc/self/status in kB; -1 where there is none.
qint64 StatusKb(const char* field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
  return -1;
}
qint64 RssMb() {
  return StatusKb("VmRSS:") / 1024;
}
qint64 PeakMb() {
  return StatusKb("VmHWM:") / 1024;
}
// The peak starts again from what is held now.
bool ResetPeak() {
  QFile refs("/proc/self/clear_refs");
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Numbers 1 to N as rows, from SQLite itself.
QString Counted(qint64 n, const QString& select) {
  return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2")
      .arg(n)
      .arg(select);
}

// Runs the SQL page's statement and reads every row of it.
int RunWhole(Scene& scene, const QString& sql) {
  TfmMain& w = *scene.window;
  // (Leaving the Builder page writes the designer's statement on the SQL page.)
  w.Pages->setCurrentWidget(w.tsSQL);
  w.mmSQL->setPlainText(sql);
  w.tbExecuteClick();
  // Every row is asked for once the statement gives its first ones.
  QTest::qWaitFor([&w] { return w.Query().Model()->More() || !w.Query().Running(); }, 60000);
  if (!scene.dialogs->Errors.isEmpty())
    qWarning("%s", qPrintable(scene.dialogs->Errors.join('\n')));
  w.Query().Model()->FetchAll();
  return scene.WaitForRun(300000) ? w.Query().Model()->rowCount() : -1;
}

}  // namespace

class ResultMemoryTest : public QObject {
  Q_OBJECT
 private slots:
  void valuesComeBackAsTheyWentIn();
  void fiveMillionRowsFitAndGoBack();
  void widestTablePerMillionRows();
};

void ResultMemoryTest::valuesComeBackAsTheyWentIn() {
  const QVariantList values = {
      QVariant(),
      QVariant(QMetaType(QMetaType::QString)),
      QVariant(QMetaType(QMetaType::LongLong)),
      QVariant(42),
      QVariant(qlonglong(-9007199254740993LL)),
      QVariant(0.1 + 0.2),
      QVariant(true),
      QVariant(false),
      QVariant(QString()),
      QVariant(QString("")),
      QVariant(QString("Grüße, 東京 \U0001F600\ttab")),
      QVariant(QByteArray("\x00\xff\x80", 3)),
      QVariant(QDate(2024, 2, 29)),
      QVariant(QTime(23, 59, 58, 7)),
      QVariant(QDateTime(QDate(1999, 12, 31), QTime(12, 0), Qt::UTC)),
      QVariant(QString("308621.84")),
      QVariant(QString(300, QChar('x'))),
  };
  TRowStore first;
  first.Append(values);
  first.Append(QVariantList{QVariant(1)});
  TRowStore more;
  for (int i = 0; i < 3000; ++i)
    more.Append(QVariantList{QVariant(i), values.at(i % values.size())});
  first.Append(std::move(more));
  QVERIFY(more.IsEmpty());
  QCOMPARE(first.RowCount(), qint64(3002));
  for (int c = 0; c < values.size(); ++c) {
    const QVariant value = first.Value(0, c);
    QCOMPARE(value.typeId(), values[c].typeId());
    QCOMPARE(value.isNull(), values[c].isNull());
    QCOMPARE(value, values[c]);
  }
  // Past a row's end, and past the last row, there is nothing.
  QVERIFY(!first.Value(1, 1).isValid());
  QVERIFY(!first.Value(3002, 0).isValid());
  QCOMPARE(first.Value(1, 0), QVariant(1));
  for (int i = 0; i < 3000; ++i) {
    QCOMPARE(first.Value(2 + i, 0), QVariant(i));
    QCOMPARE(first.Value(2 + i, 1), values.at(i % values.size()));
  }
  first.Clear();
  QCOMPARE(first.RowCount(), qint64(0));
  QCOMPARE(first.Bytes(), qint64(0));
}

void ResultMemoryTest::fiveMillionRowsFitAndGoBack() {
  if (RssMb() < 0 || !ResetPeak()) QSKIP("This system shows no resident memory in /proc");
  constexpr int kRows = 5000000;
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  const QString sql = Counted(kRows, "SELECT 'a' || i, 'bb' || i, 'ccc' || i, 'dddd' || i FROM n");
  RunWhole(scene, Counted(10, "SELECT i FROM n"));
  w.tbClearClick();
  const qint64 before = RssMb();
  ResetPeak();
  QCOMPARE(RunWhole(scene, sql), kRows);
  const qint64 full = RssMb();
  const qint64 peak = PeakMb();

  // The grid ends at the last row: scrolled to the end, its last row holds the last values.
  QTableView* grid = w.DBGrid;
  grid->scrollToBottom();
  QCoreApplication::processEvents();
  QCOMPARE(grid->verticalHeader()->count(), kRows);
  QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
  const int lastShown = grid->rowAt(grid->viewport()->height() - 1);
  QVERIFY2(lastShown == -1 || lastShown == kRows - 1, qPrintable(QString::number(lastShown)));
  const int lastRow = grid->rowAt(grid->viewport()->height() - 1) == -1 ? kRows - 1 : lastShown;
  QCOMPARE(grid->model()->index(lastRow, 3).data().toString(), QString("dddd%1").arg(kRows));
  QVERIFY(!grid->model()->index(kRows, 0).isValid());

  w.tbClearClick();
  const qint64 cleared = RssMb();
  QCOMPARE(RunWhole(scene, Counted(1000, "SELECT i FROM n")), 1000);
  const qint64 again = RssMb();
  qInfo(
      "5,000,000 rows of four short texts: resident %lld MB before, %lld MB with the rows read "
      "(peak %lld MB), %lld MB after Clear, %lld MB after a new run of 1,000 rows",
      before, full, peak, cleared, again);
  QVERIFY2(peak - before < 1024, "five million rows took a gigabyte or more");
  QVERIFY2(cleared - before < 100, "Clear kept the rows' memory");
  QVERIFY2(again - before < 100, "a new run kept the old rows' memory");
}

void ResultMemoryTest::widestTablePerMillionRows() {
  if (RssMb() < 0) QSKIP("This system shows no resident memory in /proc");
  constexpr int kRows = 1000000;
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  // customer: eight columns, the sample's widest with orders, and the one of most text.
  const qint64 before = RssMb();
  QCOMPARE(RunWhole(scene, Counted(kRows / 55 + 1, "SELECT c.* FROM customer c, n LIMIT 1000000")),
           kRows);
  const qint64 held = w.Query().Model()->rowCount() > 0 ? RssMb() - before : -1;
  w.tbClearClick();
  qInfo("The customer table (8 columns): %lld MB resident per million rows", held);
  QVERIFY(held >= 0 && held < 400);
}

int RunResultMemoryTests(int argc, char** argv) {
  ResultMemoryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "result_memory_test.moc"
