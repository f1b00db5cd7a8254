// The main window on the sample database and a data folder of its own, with answers for every
// question it asks, and the steps a user takes in it.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVSQLDravel.h"
#include "DemoQuery.h"
#include "DiagramMouse.h"
#include "DemoTestSupport.h"
#include "MainForm.h"
#include "ResultModel.h"
#include "Screenshot.h"
#include "SqlEditor.h"

namespace dravel::demo::testing {

// A test cluster named by DRAVEL_PG_HOST (socket folder or host) and DRAVEL_PG_PORT, holding
// the sample schema in the database "dravel" for the user "dravel"; added to the connections a
// test may have written into the folder's file already.
inline QString WriteConnections(const QString& folder) {
  const QByteArray host = qgetenv("DRAVEL_PG_HOST");
  if (host.isEmpty()) return QString();
  const QString path = folder + "/connections.ini";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return QString();
  file.write("[Test server]\nhost=" + host + "\nport=" + qgetenv("DRAVEL_PG_PORT") +
             "\ndatabase=dravel\nuser=dravel\n");
  return path;
}

// The window on the sample database, with answers for every question it asks.
class Scene {
 public:
  // `prepare` puts files into the data folder before the window lists it.
  explicit Scene(const std::function<void(const QString& folder)>& prepare = nullptr) {
    if (prepare) prepare(folder.path());
    auto answers = std::make_unique<TTestDialogs>();
    dialogs = answers.get();
    TDemoSetup setup;
    setup.SamplePath = SampleDatabasePath();
    setup.DataFolder = folder.path();
    setup.ConnectionsFile = WriteConnections(folder.path());
    window = std::make_unique<TfmMain>(setup, std::move(answers));
    window->resize(1000, 700);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    area = window->Dravel->WorkArea();
  }

  // Picks a database in the combo box with one arrow key, as a user would: the combo first
  // stands next to it without choosing, so that only the wanted database is opened.
  void ChooseDatabase(const QString& name) {
    QComboBox* combo = window->cbDatabase;
    combo->setFocus();
    const int target = combo->findText(name);
    QVERIFY(target >= 0);
    {
      const QSignalBlocker quiet(combo);
      combo->setCurrentIndex(target > 0 ? target - 1 : -1);
    }
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), target);
  }

  QTreeWidgetItem* TableItem(const QString& name) {
    const auto found = window->lvTables->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  void DoubleClickTable(const QString& name) {
    QTreeWidgetItem* item = TableItem(name);
    QVERIFY(item);
    QWidget* viewport = window->lvTables->viewport();
    const QPoint at = window->lvTables->visualItemRect(item).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    // The test library leaves the button marked as held after its double click.
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    Settle();
  }
  // A table dragged from the list and dropped on the work area at `at` (work area coordinates).
  bool DropTable(const QString& name, QPoint at) {
    QTreeWidgetItem* item = TableItem(name);
    if (!item) return false;
    window->lvTables->setCurrentItem(item);
    std::unique_ptr<QMimeData> data(
        window->lvTables->model()->mimeData({window->lvTables->currentIndex()}));
    QWidget* surface = area->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &drop);
    return true;
  }
  TDVTable* Table(const QString& name) { return window->Dravel->TableList()->FindByAlias(name); }
  int RowOf(TDVTable* table, const QString& field) {
    for (int i = 0; i < int(table->Items().size()); ++i)
      if (table->Item(i)->Caption.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  // A point of a field's row; x counts from the table's left edge.
  QPoint RowPoint(TDVTable* table, const QString& field, int x) {
    const QRect row = table->GetRowRect(table->Item(RowOf(table, field)));
    return QPoint(table->Left() + x, row.center().y()) - area->ScrollPos();
  }
  void Click(QPoint p) {
    dravel::test::TDiagramMouse(area).Click(p);
    Settle();
  }
  void Tick(const QString& table, const QString& field) {
    Click(RowPoint(Table(table), field, 10));
  }
  // Drags a field of one table onto a field of another, as the work area's drag delivers it.
  bool Link(const QString& fromTable, const QString& fromField, const QString& toTable,
            const QString& toField) {
    Click(RowPoint(Table(fromTable), fromField, 40));
    return dravel::test::TDiagramMouse(area).DropField(RowPoint(Table(toTable), toField, 40));
  }
  void ClickTab(QWidget* page) {
    QTabBar* bar = window->Pages->tabBar();
    const QPoint at = bar->tabRect(window->Pages->indexOf(page)).center();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
    Settle();
  }
  // What a step posted (a link's deletion, a table closed from its caption) is done before the
  // next step, as it is before a user's next click; the test clock already keeps clicks of two
  // steps from pairing into a double click.
  static void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // Execute runs the statement on the query's own thread: the steps after it wait until the
  // statement has stopped.
  bool WaitForRun(int timeoutMs = 10000) {
    return QTest::qWaitFor([this] { return !window->Query().Running(); }, timeoutMs);
  }
  // Every row of the result, read to the end; -1 when they did not come in time.
  int ResultRows() {
    window->Query().Model()->FetchAll();
    return WaitForRun(30000) ? window->Query().Model()->rowCount() : -1;
  }

  QTemporaryDir folder;
  TTestDialogs* dialogs = nullptr;
  std::unique_ptr<TfmMain> window;
  TDVWorkArea* area = nullptr;
};

// With DRAVEL_SCREENSHOTS naming a folder, the walk leaves pictures of what the user saw there.
inline void Snapshot(QWidget* widget, const char* name) {
  dravel::test::SaveScreenshot(widget, QString::fromUtf8(name));
}

}  // namespace dravel::demo::testing
