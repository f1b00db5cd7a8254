// The main window as the program starts it (settings restored, start database chosen), over a
// data folder holding a second copy of the sample database, and started again as a user would.
#pragma once

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "DemoTestSupport.h"
#include "MainForm.h"

namespace dravel::demo::testing {

class TRestartScene {
 public:
  // Every scene starts as the first run of the program.
  TRestartScene() {
    QSettings().clear();
    QVERIFY(QFile::copy(SampleDatabasePath(), folder.filePath(CopyName())));
    Reopen();
  }

  static QString CopyName() { return QStringLiteral("zcopy.sqlite"); }

  // A new window in place of the old one, which goes without being closed (as after a crash).
  void Reopen(const QString& givenDatabase = QString()) {
    window.reset();
    auto answers = std::make_unique<TTestDialogs>();
    dialogs = answers.get();
    TDemoSetup setup;
    setup.SamplePath = SampleDatabasePath();
    setup.DataFolder = folder.path();
    window = std::make_unique<TfmMain>(setup, std::move(answers));
    window->RestoreSettings();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->ChooseStartDatabase(givenDatabase);
  }
  // Closes the window as the user would and starts the program again; false when the window
  // stayed open.
  bool Restart() {
    if (!window->close()) return false;
    Reopen();
    return true;
  }

  // A double click on a table of the list.
  void AddTable(const QString& name) {
    const auto found = window->lvTables->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    window->lvTables->setCurrentItem(found.first());
    window->lvTablesDblClick();
  }
  QString WriteFile(const QString& name, const QByteArray& text) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return QString();
    return path;
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir folder;
  TTestDialogs* dialogs = nullptr;
  std::unique_ptr<TfmMain> window;
};

}  // namespace dravel::demo::testing
