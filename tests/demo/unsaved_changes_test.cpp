// Work is not lost by accident: Load, Clear, another database and closing the window ask about
// unsaved changes, and only about real ones.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVOptionsForm.h"
#include "DVSQLDravel.h"
#include "RestartScene.h"
#include "SqlEditor.h"
#include "Screenshot.h"

using namespace dravel;
using namespace dravel::demo;
using testing::TRestartScene;

namespace {

enum class Path { Load, Clear, Database, Close };
// What the user answers; SaveCancelled is Save followed by a cancelled save dialog.
enum class Answer { Save, SaveCancelled, Discard, Cancel };

const QByteArray kVendorsQuery = "SELECT \"vendors\".\"VendorNo\"\nFROM\n  \"vendors\"\n";
const QByteArray kLinkedQuery =
    "SELECT \"customer\".\"Company\", \"orders\".\"OrderNo\"\nFROM \"orders\" INNER JOIN "
    "\"customer\" ON (\"orders\".\"CustNo\" = \"customer\".\"CustNo\")\n";

// Runs one of the four actions that would drop the query; true when the window closed.
bool Run(TRestartScene& scene, Path path) {
  TfmMain& w = *scene.window;
  switch (path) {
    case Path::Load:
      w.miLoad->trigger();
      break;
    case Path::Clear:
      w.miClear->trigger();
      break;
    case Path::Database:
      w.ChooseDatabase(TRestartScene::CopyName());
      break;
    case Path::Close:
      return w.close();
  }
  return false;
}

void ClickTab(TfmMain& w, QWidget* page) {
  QTabBar* bar = w.Pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                    bar->tabRect(w.Pages->indexOf(page)).center());
}

TDVTable* Table(TfmMain& w, const QString& alias) {
  return w.Dravel->TableList()->FindByAlias(alias);
}

void Tick(TfmMain& w, const QString& alias, const QString& field) {
  TDVTable* table = Table(w, alias);
  for (const auto& item : table->Items())
    if (item->Caption == field) item->SetChecked(true);
}

}  // namespace

class UnsavedChangesTest : public QObject {
  Q_OBJECT
 private slots:
  void everyPathAsksFirst_data();
  void everyPathAsksFirst();
  void saveGoesToTheQuerysOwnFile();
  void whatCountsAsAChange();
  void questionBoxGivesTheButtonPressed();
};

void UnsavedChangesTest::everyPathAsksFirst_data() {
  QTest::addColumn<Path>("path");
  QTest::addColumn<Answer>("answer");
  const std::pair<Path, const char*> paths[] = {{Path::Load, "load"},
                                                {Path::Clear, "clear"},
                                                {Path::Database, "database"},
                                                {Path::Close, "close"}};
  const std::pair<Answer, const char*> answers[] = {{Answer::Save, "save"},
                                                    {Answer::SaveCancelled, "save cancelled"},
                                                    {Answer::Discard, "discard"},
                                                    {Answer::Cancel, "cancel"}};
  for (const auto& [path, pathName] : paths)
    for (const auto& [answer, answerName] : answers)
      QTest::addRow("%s, %s", pathName, answerName) << path << answer;
}

void UnsavedChangesTest::everyPathAsksFirst() {
  QFETCH(Path, path);
  QFETCH(Answer, answer);
  TRestartScene scene;
  TfmMain& w = *scene.window;
  w.ChooseDatabase("Sample");
  scene.AddTable("customer");
  QVERIFY(w.HasUnsavedChanges());

  const QString opened = scene.WriteFile("vendors.sql", kVendorsQuery);
  const QString savedTo = scene.folder.filePath("saved.sql");
  scene.dialogs->NextFile = opened;
  scene.dialogs->NextSaveFile = answer == Answer::SaveCancelled ? QString("") : savedTo;
  scene.dialogs->SaveAnswer = answer == Answer::Discard  ? TSaveAnswer::Discard
                              : answer == Answer::Cancel ? TSaveAnswer::Cancel
                                                         : TSaveAnswer::Save;
  const bool closed = Run(scene, path);

  QCOMPARE(scene.dialogs->SaveQuestions, 1);
  QCOMPARE(QFile::exists(savedTo), answer == Answer::Save);
  if (answer == Answer::Save)
    QVERIFY(TRestartScene::ReadFile(savedTo).contains("FROM\n  \"customer\""));
  const bool goesOn = answer == Answer::Save || answer == Answer::Discard;
  switch (path) {
    case Path::Load:
      QCOMPARE(w.FileName() == opened, goesOn);
      QCOMPARE(w.mmSQL->toPlainText() == kVendorsQuery, goesOn);
      break;
    case Path::Clear:
      QCOMPARE(w.Dravel->TableList()->Count(), goesOn ? 0 : 1);
      break;
    case Path::Database:
      // A refused choice puts the combo box back and leaves the table list alone.
      QCOMPARE(w.cbDatabase->currentText(), goesOn ? TRestartScene::CopyName() : "Sample");
      QCOMPARE(w.Dravel->TableList()->Count(), goesOn ? 0 : 1);
      QCOMPARE(w.lvTables->topLevelItemCount(), 8);
      break;
    case Path::Close:
      QCOMPARE(closed, goesOn);
      QCOMPARE(w.isVisible(), !goesOn);
      break;
  }
  // Past the question the change is saved, dropped with the query, or still waiting.
  const bool dropped = goesOn && path != Path::Close;
  QCOMPARE(w.HasUnsavedChanges(), answer != Answer::Save && !dropped);
  QCOMPARE(scene.dialogs->Errors, QStringList());
}

void UnsavedChangesTest::saveGoesToTheQuerysOwnFile() {
  const struct {
    const char* name;
    bool folderRemoved;  // the query's file can no longer be written
  } cases[] = {{"own file", false}, {"own file unwritable", true}};
  for (const auto& c : cases) {
    TRestartScene scene;
    TfmMain& w = *scene.window;
    w.ChooseDatabase("Sample");
    QDir(scene.folder.path()).mkdir("queries");
    const QString own = scene.folder.filePath("queries/own.sql");
    QVERIFY(w.SaveFile(own));
    scene.AddTable("parts");
    if (c.folderRemoved) QVERIFY(QDir(scene.folder.filePath("queries")).removeRecursively());
    scene.dialogs->SaveAnswer = TSaveAnswer::Save;
    w.miClear->trigger();
    QVERIFY2(!scene.dialogs->Captions.contains("Save As"), c.name);
    QCOMPARE(scene.dialogs->Errors.size(), c.folderRemoved ? 1 : 0);
    QCOMPARE(w.Dravel->TableList()->Count(), c.folderRemoved ? 1 : 0);
    if (!c.folderRemoved) QVERIFY2(TRestartScene::ReadFile(own).contains("\"parts\""), c.name);
  }
}

void UnsavedChangesTest::whatCountsAsAChange() {
  using Step = std::function<void(TRestartScene&)>;
  const struct {
    const char* name;
    Step step;
    bool changed;
  } cases[] = {
      {"nothing", [](TRestartScene&) {}, false},
      {"table added", [](TRestartScene& s) { s.AddTable("parts"); }, true},
      {"table closed", [](TRestartScene& s) { Table(*s.window, "orders")->CloseTable(); }, true},
      {"field ticked", [](TRestartScene& s) { Tick(*s.window, "orders", "SaleDate"); }, true},
      {"typed on the SQL page",
       [](TRestartScene& s) {
         ClickTab(*s.window, s.window->tsSQL);
         s.window->mmSQL->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
         QTest::keyClicks(s.window->mmSQL, " ");
       },
       true},
      {"SQL page visited", [](TRestartScene& s) { ClickTab(*s.window, s.window->tsSQL); }, false},
      {"quotes switched off", [](TRestartScene& s) { s.window->miQuoteIdents->trigger(); }, false},
      {"keywords in lower case",
       [](TRestartScene& s) {
         s.dialogs->OnExec = [](QDialog* dialog) {
           auto* form = qobject_cast<TfmDVOptions*>(dialog);
           form->cbKeywordsFormat->setCurrentIndex(form->cbKeywordsFormat->findText("Lowercase"));
           return int(QDialog::Accepted);
         };
         s.window->miDVOptions->trigger();
       },
       false},
      {"executed", [](TRestartScene& s) { s.window->miExecute->trigger(); }, false},
      {"table added and saved",
       [](TRestartScene& s) {
         s.AddTable("parts");
         s.dialogs->NextSaveFile = s.folder.filePath("saved.sql");
         s.window->miSave->trigger();
       },
       false},
  };
  for (const auto& c : cases) {
    // A query loaded on the SQL page and read into the designer on the way to the Builder page.
    TRestartScene scene;
    TfmMain& w = *scene.window;
    w.ChooseDatabase("Sample");
    ClickTab(w, w.tsSQL);
    QVERIFY(w.LoadFile(scene.WriteFile("linked.sql", kLinkedQuery)));
    ClickTab(w, w.tsBuilder);
    QCOMPARE(w.Pages->currentWidget(), w.tsBuilder);
    QCOMPARE(w.Dravel->TableList()->Count(), 2);

    c.step(scene);
    QVERIFY2(w.HasUnsavedChanges() == c.changed, c.name);
    scene.dialogs->SaveAnswer = TSaveAnswer::Cancel;
    w.miClear->trigger();
    QVERIFY2(scene.dialogs->SaveQuestions == (c.changed ? 1 : 0), c.name);
    QVERIFY2((w.Dravel->TableList()->Count() == 0) == !c.changed, c.name);
    QCOMPARE(scene.dialogs->Errors, QStringList());
  }
}

void UnsavedChangesTest::questionBoxGivesTheButtonPressed() {
  const struct {
    const char* name;
    QMessageBox::StandardButton button;  // NoButton: the Escape key
    TSaveAnswer answer;
  } cases[] = {{"save", QMessageBox::Save, TSaveAnswer::Save},
               {"discard", QMessageBox::Discard, TSaveAnswer::Discard},
               {"cancel", QMessageBox::Cancel, TSaveAnswer::Cancel},
               {"escape", QMessageBox::NoButton, TSaveAnswer::Cancel}};
  QWidget parent;
  parent.show();
  for (const auto& c : cases) {
    QString text;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      text = box->text();
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      dravel::test::SaveScreenshot(box, "save-question");
      if (c.button == QMessageBox::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(c.button)->click();
    });
    const TSaveAnswer answer = TDemoDialogs().AskSaveChanges(&parent, "SQL Dravel");
    QVERIFY2(answer == c.answer, c.name);
    QCOMPARE(text, QString("Save changes to the query?"));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Cancel", "Discard", "Save"}));
  }
}

int RunUnsavedChangesTests(int argc, char** argv) {
  UnsavedChangesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "unsaved_changes_test.moc"
