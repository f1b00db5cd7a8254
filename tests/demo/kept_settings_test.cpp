// What the user changes is in the settings file at once, not only when the window closes: a
// program that is killed forgets none of it.
#include <QAction>
#include <QComboBox>
#include <QTest>

#include "DVOptionsForm.h"
#include "DVSQLDravel.h"
#include "RestartScene.h"

using namespace dravel;
using namespace dravel::demo;
using testing::TRestartScene;

namespace {

// The settings file as another program would read it now, the window still open.
QVariant Stored(const QString& key) {
  const QSettings file(QSettings().fileName(), QSettings::IniFormat);
  return file.value(key);
}

}  // namespace

class KeptSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void changesAreWrittenAtOnce();
};

void KeptSettingsTest::changesAreWrittenAtOnce() {
  TRestartScene scene;
  TfmMain* w = scene.window.get();
  const QString first = scene.WriteFile("first.sql", "SELECT 1\n");
  const QString second = scene.WriteFile("second.sql", "SELECT 2\n");

  QVERIFY(w->LoadFile(first));
  QCOMPARE(Stored("recentFiles").toStringList(), QStringList{first});
  QVERIFY(w->SaveFile(second));
  QCOMPARE(Stored("recentFiles").toStringList(), (QStringList{second, first}));

  w->ChooseDatabase(TRestartScene::CopyName());
  QCOMPARE(Stored("database").toString(), TRestartScene::CopyName());

  w->miQuoteIdents->trigger();
  QCOMPARE(Stored("designer/QuoteIdentifiers").toString(), QString("false"));

  scene.dialogs->OnExec = [](QDialog* dialog) {
    auto* form = qobject_cast<TfmDVOptions*>(dialog);
    form->cbKeywordsFormat->setCurrentIndex(form->cbKeywordsFormat->findText("Uppercase"));
    return int(QDialog::Accepted);
  };
  w->miDVOptions->trigger();
  QCOMPARE(Stored("designer/ScriptFormat/KeywordsFormat").toString(), QString("dvfmUpperCase"));

  // A recent file that has gone leaves the list, and the file, at once.
  QVERIFY(QFile::remove(first));
  w->OpenRecentFile(1);
  QCOMPARE(Stored("recentFiles").toStringList(), QStringList{second});

  // Killed now, the program starts again with all of it.
  scene.Reopen();
  w = scene.window.get();
  QCOMPARE(w->RecentFiles().Files(), QStringList{second});
  QCOMPARE(w->cbDatabase->currentText(), TRestartScene::CopyName());
  QVERIFY(!w->miQuoteIdents->isChecked());
  QCOMPARE(w->Dravel->ScriptFormatKeywordsFormat(), TSQLDravel::dvfmUpperCase);
}

int RunKeptSettingsTests(int argc, char** argv) {
  KeptSettingsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "kept_settings_test.moc"
