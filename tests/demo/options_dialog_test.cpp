// The options dialog: loading from the component, writing back on OK only, the colour boxes.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>

#include "DVOptionsForm.h"
#include "DVSQLDravel.h"
#include "DemoTestSupport.h"
#include "Screenshot.h"

using namespace dravel;
using namespace dravel::demo;

namespace {

// Everything the component would save, as text: equal texts, equal settings.
QString SavedSettings(const TSQLDravel& dravel) {
  // The file has a name only once opened, and it is removed when this function returns.
  QTemporaryFile file;
  file.open();
  QString text;
  {
    // The inner block ends the QSettings before the temporary file goes, so it never writes into a
    // file that no longer exists.
    QSettings settings(file.fileName(), QSettings::IniFormat);
    // The component writes under the group "Dravel", which is entered below so keys read without
    // that prefix.
    dravel.saveSettings(settings, "Dravel");
    settings.beginGroup("Dravel");
    // Each key becomes "key=value;", so a key k holding 1 adds "k=1;"; the same keys and values in
    // the same order give the same text.
    for (const QString& key : settings.allKeys())
      text += key + "=" + settings.value(key).toString() + ";";
  }
  return text;
}

// Opens the dialog on the component, lets `work` change it, and closes it with `result`.
void RunDialog(TSQLDravel& dravel, testing::TTestDialogs& dialogs,
               std::function<void(TfmDVOptions&)> work, int result) {
  // work and result are captured by reference, so the lambda holds only while ShowDravelOptions
  // below runs; each RunDialog call puts in a new one.
  dialogs.OnExec = [&](QDialog* dialog) {
    auto* form = qobject_cast<TfmDVOptions*>(dialog);
    // With no work, or a dialog that is not the options form, the dialog closes with result
    // untouched.
    if (form && work) work(*form);
    return result;
  };
  ShowDravelOptions(&dravel, &dialogs);
}

// Finds the combo whose object name is name, such as "cbKeywordsFormat"; any other name gives
// nullptr.
QComboBox* ComboOf(TfmDVOptions& form, const QString& name) {
  for (QComboBox* combo : {form.cbConditionButton, form.cbObjectBorderKind, form.cbKeywordsFormat,
                           form.cbFunctionsFormat})
    if (combo->objectName() == name) return combo;
  return nullptr;
}

}  // namespace

// Each slot makes its own component and dialogs, so no slot sees another's changes.
class OptionsDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void confirmingWithoutChangesChangesNothing();
  void optionBoxesAddAndRemoveMembers();
  void combosMapToValuesBothWays_data();
  void combosMapToValuesBothWays();
  void cancelWritesNothing();
  void hidingAllTabsHidesTheTabArea();
  void colourBoxIsFramedOnePixelInside();
  void groupFramesLeaveTheirControlsWhole();
};

void OptionsDialogTest::confirmingWithoutChangesChangesNothing() {
  TSQLDravel dravel;
  testing::TTestDialogs dialogs;
  // Raised is set first, so an OK that wrote back another item of the button combo would change
  // the text.
  dravel.setStyleButtonStyle(TSQLDravel::dvsRaise);
  const QString before = SavedSettings(dravel);
  RunDialog(dravel, dialogs, nullptr, QDialog::Accepted);
  QCOMPARE(SavedSettings(dravel), before);
}

void OptionsDialogTest::optionBoxesAddAndRemoveMembers() {
  TSQLDravel dravel;
  testing::TTestDialogs dialogs;
  QVERIFY(dravel.OptionFlags().testFlag(TSQLDravel::dvoRowSelect));
  // The first dialog unticks row select; the second checks that the dialog loaded it unticked,
  // then ticks it again and flips field types.
  RunDialog(
      dravel, dialogs, [](TfmDVOptions& f) { f.chRowSelect->setChecked(false); },
      QDialog::Accepted);
  QVERIFY(!dravel.OptionFlags().testFlag(TSQLDravel::dvoRowSelect));
  RunDialog(
      dravel, dialogs,
      [](TfmDVOptions& f) {
        QVERIFY(!f.chRowSelect->isChecked());
        f.chRowSelect->setChecked(true);
        f.chShowFieldTypes->setChecked(!f.chShowFieldTypes->isChecked());
      },
      QDialog::Accepted);
  QVERIFY(dravel.OptionFlags().testFlag(TSQLDravel::dvoRowSelect));
  // Compared with a fresh component's default, so the flip is checked whichever way the default
  // stands.
  QCOMPARE(dravel.OptionFlags().testFlag(TSQLDravel::dvoShowFieldTypes),
           !TSQLDravel().OptionFlags().testFlag(TSQLDravel::dvoShowFieldTypes));
}

void OptionsDialogTest::combosMapToValuesBothWays_data() {
  QTest::addColumn<QString>("combo");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("property");
  QTest::addColumn<int>("value");
  // Each row names the combo by object name, the item's text, the component property it sets and
  // the enum value that item stands for.
  QTest::newRow("3D-look") << "cbConditionButton"
                           << "3D-look"
                           << "StyleButtonStyle" << int(TSQLDravel::dvs3DLook);
  QTest::newRow("Flat") << "cbConditionButton"
                        << "Flat"
                        << "StyleButtonStyle" << int(TSQLDravel::dvsFlat);
  QTest::newRow("Raised button") << "cbConditionButton"
                                 << "Raised"
                                 << "StyleButtonStyle" << int(TSQLDravel::dvsRaise);
  QTest::newRow("Etched") << "cbObjectBorderKind"
                          << "Etched"
                          << "StyleObjectStyleBorderKind" << int(TSQLDravel::dvkEtched);
  QTest::newRow("Sunken") << "cbObjectBorderKind"
                          << "Sunken"
                          << "StyleObjectStyleBorderKind" << int(TSQLDravel::dvkSunken);
  QTest::newRow("Uppercase keywords")
      << "cbKeywordsFormat"
      << "Uppercase"
      << "ScriptFormatKeywordsFormat" << int(TSQLDravel::dvfmUpperCase);
  QTest::newRow("First upper functions")
      << "cbFunctionsFormat"
      << "First upper"
      << "ScriptFormatFunctionsFormat" << int(TSQLDravel::dvfmFirstUpper);
  QTest::newRow("Lowercase functions")
      << "cbFunctionsFormat"
      << "Lowercase"
      << "ScriptFormatFunctionsFormat" << int(TSQLDravel::dvfmLowerCase);
}

void OptionsDialogTest::combosMapToValuesBothWays() {
  QFETCH(QString, combo);
  QFETCH(QString, item);
  QFETCH(QString, property);
  QFETCH(int, value);
  TSQLDravel dravel;
  testing::TTestDialogs dialogs;
  RunDialog(
      dravel, dialogs,
      [&](TfmDVOptions& f) {
        QComboBox* target = ComboOf(f, combo);
        target->setCurrentIndex(target->findText(item));
      },
      QDialog::Accepted);
  // The property is read through Qt's property system by name, so the name in the row must be a
  // registered property.
  QCOMPARE(dravel.property(property.toLatin1()).toInt(), value);
  // Reopened, the dialog shows the same item.
  QString shown;
  // Rejected, so this pass only reads what the dialog shows and writes nothing.
  RunDialog(
      dravel, dialogs, [&](TfmDVOptions& f) { shown = ComboOf(f, combo)->currentText(); },
      QDialog::Rejected);
  QCOMPARE(shown, item);
}

void OptionsDialogTest::cancelWritesNothing() {
  TSQLDravel dravel;
  testing::TTestDialogs dialogs;
  const QString before = SavedSettings(dravel);
  const QColor original = dravel.PaletteTableClient();
  // The click on the table colour box below must take this colour, as the check inside the dialog
  // shows.
  dialogs.NextColor = QColor(10, 200, 30);
  RunDialog(
      dravel, dialogs,
      [](TfmDVOptions& f) {
        QTest::mouseClick(f.pbTableClient, Qt::LeftButton);
        QCOMPARE(f.pbTableClient->Color(), QColor(10, 200, 30));
        f.chRowSelect->setChecked(false);
        f.cbKeywordsFormat->setCurrentIndex(2);
      },
      QDialog::Rejected);
  // After Cancel the colour, the row-select tick and the keyword format (set to index 2) have all
  // stayed out of the component.
  QCOMPARE(dravel.PaletteTableClient(), original);
  QCOMPARE(SavedSettings(dravel), before);
  // The same choice confirmed reaches the palette.
  RunDialog(
      dravel, dialogs, [](TfmDVOptions& f) { QTest::mouseClick(f.pbTableClient, Qt::LeftButton); },
      QDialog::Accepted);
  QCOMPARE(dravel.PaletteTableClient(), QColor(10, 200, 30));
}

void OptionsDialogTest::hidingAllTabsHidesTheTabArea() {
  TSQLDravel dravel;
  dravel.resize(600, 500);
  // Shown first, so isVisible on the tab area tells whether it was hidden and not merely that its
  // window is not shown.
  dravel.show();
  testing::TTestDialogs dialogs;
  QVERIFY(dravel.PageCtrl()->isVisible());
  RunDialog(
      dravel, dialogs,
      [](TfmDVOptions& f) {
        for (QCheckBox* box : {f.chCriterions, f.chSelection, f.chGroupCriterions, f.chSorting})
          box->setChecked(false);
      },
      QDialog::Accepted);
  // All four tab boxes unticked leave no visible tab flag set.
  QCOMPARE(dravel.VisibleTabFlags(), TSQLDravel::TDVVisibleTabFlags());
  QVERIFY(!dravel.PageCtrl()->isVisible());
  // Handle 1 sits between the splitter's first and second widget; it goes with the tab area.
  QVERIFY(!dravel.Splitter()->handle(1)->isVisible());
}

void OptionsDialogTest::colourBoxIsFramedOnePixelInside() {
  testing::TTestDialogs dialogs;
  TColorBox box(&dialogs, nullptr);
  // At 65 by 21 the outer ring keeps the colour, the ring one pixel in is black (e.g. (1,1),
  // (63,19), (32,1), (1,10)), and from (2,2) inward, as at (32,10), the colour shows again.
  box.resize(65, 21);
  box.SetColor(QColor(200, 10, 10));
  const QImage image = box.grab().toImage();
  const int w = image.width(), h = image.height();
  QCOMPARE(QColor(image.pixel(0, 0)), QColor(200, 10, 10));
  QCOMPARE(QColor(image.pixel(w - 1, h - 1)), QColor(200, 10, 10));
  for (QPoint p : {QPoint(1, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2), QPoint(w - 2, 1),
                   QPoint(w / 2, 1), QPoint(1, h / 2)})
    QCOMPARE(QColor(image.pixel(p)), QColor(Qt::black));
  QCOMPARE(QColor(image.pixel(w / 2, h / 2)), QColor(200, 10, 10));
  QCOMPARE(QColor(image.pixel(2, 2)), QColor(200, 10, 10));
}

void OptionsDialogTest::groupFramesLeaveTheirControlsWhole() {
  testing::TTestDialogs dialogs;
  // Loaded from a designer, as the demo shows it: boxes checked, colours filled.
  TSQLDravel dravel;
  bool foreignKeyLinks = true;
  TfmDVOptions form(&dialogs);
  form.SetTarget(&dravel);
  form.SetForeignKeyLinks(&foreignKeyLinks);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QImage image = form.grab().toImage();
  dravel::test::SaveScreenshot(image, "options-dialog");
  const QRgb window = form.palette().color(QPalette::Window).rgb();
  for (const QGroupBox* group : form.findChildren<QGroupBox*>()) {
    // The frame's top line: the first row, down the middle of the group's right half (clear of
    // its title), that is not the window's colour.
    const int x = group->geometry().left() + group->width() * 3 / 4;
    int line = group->geometry().top();
    while (line < group->geometry().bottom() && image.pixel(x, line) == window) ++line;
    // The frame must start within 12 pixels of the group's top.
    QVERIFY2(line < group->geometry().top() + 12, qPrintable(group->title()));
    for (const QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The child's top, mapped into the form's coordinates, is compared with the frame line found
      // in the form's image.
      const int top = group->mapTo(&form, QPoint(0, control->geometry().top())).y();
      // Each direct child must start at least two rows below the frame line, so the frame does not
      // cut through it.
      QVERIFY2(top > line + 1, qPrintable(group->title() + ": " + control->metaObject()->className()));
    }
  }
}

// Returns QTest::qExec's count of failed tests for this class, which main adds to its total.
int RunOptionsDialogTests(int argc, char** argv) {
  OptionsDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "options_dialog_test.moc"
