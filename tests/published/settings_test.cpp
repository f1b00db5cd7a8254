// Saving and loading the component's properties through QSettings in an INI file.
#include <QMetaProperty>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "DVSQLDravel.h"

using namespace dravel;

namespace {

// Every published property that is saved, by name, with its value as the property reads it.
QVariantMap StoredValues(const TSQLDravel& designer) {
  QVariantMap values;
  const QMetaObject* meta = designer.metaObject();
  // Starting at propertyOffset skips properties declared by base classes, such as QObject's
  // objectName, so only the component's own properties are compared.
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    // IsPropertyStored decides what counts. roundTrip expects exactly the changed properties here,
    // so properties still at their defaults are left out.
    if (designer.IsPropertyStored(property.name()))
      values.insert(property.name(), property.read(&designer));
  }
  return values;
}

// Changes at least one property of each kind: string lists, operator maps with optional Prefix,
// Postfix and Relate, an empty option set, an RGB colour and a system colour, booleans, enums, an
// integer and tab flags.
void MakeEveryKindOfChange(TSQLDravel& designer) {
  designer.setAggregates({"SUM", "MIN", "MAX", "AVG", "COUNT"});
  // The entries with a space, a comma and double quotes check that list items come back from the
  // INI file unchanged.
  designer.setFunctions({"UPPER", "NOT NULLIF", "A,B", "say \"hi\""});
  designer.setKeywords({"SELECT", "FROM"});
  designer.setOperators(
      {QVariantMap{{"Caption", "EQ"}, {"Name", "="}, {"Count", 1}},
       QVariantMap{
           {"Caption", "IN"}, {"Name", "IN"}, {"Count", 1}, {"Prefix", "("}, {"Postfix", ")"}},
       QVariantMap{{"Caption", "BETWEEN"}, {"Name", "BETWEEN"}, {"Count", 2}, {"Relate", "AND"}}});
  // An empty set differs from the default, so it is stored. roundTrip checks that it is written as
  // an empty string rather than left out.
  designer.setOptions({});
  designer.Palette().SetActiveCaption(TDVColor::FromRgb(0x12, 0x34, 0x56));
  designer.Palette().SetItemText(TDVColor::FromSystem(dvscButtonFace));
  designer.setQuoteIdentifiers(false);
  designer.setScriptFormatKeywordsFormat(TSQLDravel::dvfmUpperCase);
  designer.setScriptFormatFunctionsFormat(TSQLDravel::dvfmFirstUpper);
  designer.setStyleButtonStyle(TSQLDravel::dvs3DLook);
  designer.setStyleObjectStyleFlat(false);
  designer.setStyleObjectStyleBorderKind(TSQLDravel::dvkSunken);
  designer.setTabHeight(250);
  // Only these two tabs stay visible. roundTrip then expects tab 1 of the page control to be
  // hidden after loading.
  designer.setVisibleTabs(TSQLDravel::dvtSorting | TSQLDravel::dvtCriterions);
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // dir_ belongs to the test object, so files persist from one test function to the next and from
  // one data row to the next. Tests that reuse a file name therefore clear it first.
  void init() { QVERIFY(dir_.isValid()); }
  void defaultsWriteOnlyTheOperators();
  void roundTrip();
  void staleKeysAreRemoved();
  void missingKeysLeaveValuesAlone();
  void badValuesKeepTheDefaultAndAreReported_data();
  void badValuesKeepTheDefaultAndAreReported();
  void aDamagedOperatorListKeepsTheOperators();

 private:
  QString IniFile(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

void SettingsTest::defaultsWriteOnlyTheOperators() {
  TSQLDravel designer;
  QSettings settings(IniFile("defaults.ini"), QSettings::IniFormat);
  designer.saveSettings(settings, "Dravel");
  settings.sync();
  settings.beginGroup("Dravel");
  // Properties at their defaults write no plain keys, but the operator list is always written as
  // an array group.
  QCOMPARE(settings.childGroups(), QStringList{"Operators"});
  QVERIFY(settings.childKeys().isEmpty());
  QCOMPARE(settings.value("Operators/size").toInt(), designer.Operators().Count());
  // QSettings arrays number their entries from 1. With the 14 default operators, entry 14 is the
  // last one.
  QCOMPARE(settings.value("Operators/14/Caption").toString(), QString("IS NOT NULL"));
}

void SettingsTest::roundTrip() {
  TSQLDravel source;
  MakeEveryKindOfChange(source);
  const QVariantMap saved = StoredValues(source);
  // The changed properties are saved, and only they (QVariantMap keys come sorted).
  QCOMPARE(saved.keys(), QStringList({"Aggregates", "Functions", "Keywords", "Operators", "Options",
                                      "PaletteActiveCaption", "PaletteItemText", "QuoteIdentifiers",
                                      "ScriptFormatFunctionsFormat", "ScriptFormatKeywordsFormat",
                                      "StyleButtonStyle", "StyleObjectStyleBorderKind",
                                      "StyleObjectStyleFlat", "TabHeight", "VisibleTabs"}));
  {
    // The block ends this QSettings, which writes the file, so the second QSettings reads what was
    // actually saved.
    QSettings settings(IniFile("changed.ini"), QSettings::IniFormat);
    source.saveSettings(settings, "Dravel");
  }
  QSettings settings(IniFile("changed.ini"), QSettings::IniFormat);
  // An empty value is written here, unlike a missing key, which would leave the options alone on
  // load.
  QCOMPARE(settings.value("Dravel/Options").toString(), QString());  // the empty set, stored
  // Keys of properties left at their defaults are not written at all.
  QVERIFY(!settings.contains("Dravel/Palette/TableClient"));         // at its default
  QVERIFY(!settings.contains("Dravel/Style/ObjectStyle/FlatButtons"));

  TSQLDravel target;
  target.loadSettings(settings, "Dravel");
  QCOMPARE(StoredValues(target), saved);
  QCOMPARE(target.Functions(), source.Functions());
  // A system colour comes back as the reference it was, not as today's RGB value.
  QCOMPARE(target.Palette().ItemText(), TDVColor::FromSystem(dvscButtonFace));
  // Items is indexed from 0, while the INI array counts from 1.
  QCOMPARE(target.Operators().Items(2)->Relate, std::string("AND"));
  QCOMPARE(target.Operators().Items(1)->Postfix, std::string(")"));
  // Loading VisibleTabs hides tab 1 of the page control while the active page stays at 0.
  QCOMPARE(target.ActivePageIndex(), 0);
  QVERIFY(!target.PageCtrl()->isTabVisible(1));
}

void SettingsTest::staleKeysAreRemoved() {
  QSettings settings(IniFile("stale.ini"), QSettings::IniFormat);
  TSQLDravel designer;
  MakeEveryKindOfChange(designer);
  designer.saveSettings(settings, "Dravel");
  // This key lies outside the "Dravel" group, so the second save must not remove it.
  settings.setValue("Other/Kept", 1);

  TSQLDravel fresh;
  // Saving a default component over a file written by a changed one must delete the stale keys of
  // the group, leaving only the Operators array.
  fresh.saveSettings(settings, "Dravel");
  settings.beginGroup("Dravel");
  QVERIFY(settings.childKeys().isEmpty());
  QCOMPARE(settings.childGroups(), QStringList{"Operators"});
  settings.endGroup();
  QCOMPARE(settings.value("Other/Kept").toInt(), 1);  // other groups are not touched

  // Loading the fresh save gives the changed component its default operators back.
  designer.loadSettings(settings, "Dravel");
  QCOMPARE(designer.Operators().Count(), fresh.Operators().Count());
  // The list was replaced: "EQ" from MakeEveryKindOfChange is gone and the default caption "=" is
  // back.
  QCOMPARE(designer.Operators().Items(0)->Caption, std::string("="));
}

// Only keys present in the file are applied. Keywords, which are absent, keep the value set in
// code. Options is read from "|"-separated names. The unknown ButtonStyle is skipped, and the
// operators keep their 14 defaults.
void SettingsTest::missingKeysLeaveValuesAlone() {
  QSettings settings(IniFile("partial.ini"), QSettings::IniFormat);
  settings.setValue("Dravel/QuoteIdentifiers", false);
  settings.setValue("Dravel/Options", "dvoRowSelect|dvoHideSelection");
  settings.setValue("Dravel/Style/ButtonStyle", "no such style");
  TSQLDravel designer;
  designer.setKeywords({"SELECT"});
  designer.setStyleButtonStyle(TSQLDravel::dvsRaise);
  designer.loadSettings(settings, "Dravel");
  QVERIFY(!designer.QuoteIdentifiers());
  QVERIFY(designer.Options().Contains(dravel::dvoHideSelection));
  QVERIFY(designer.Options().Contains(dravel::dvoRowSelect));
  QCOMPARE(designer.Keywords(), QStringList{"SELECT"});
  QCOMPARE(designer.StyleButtonStyle(), TSQLDravel::dvsRaise);  // an unknown value is ignored
  QCOMPARE(designer.Operators().Count(), 14);
}

// Each row puts one bad value under a key relative to the "Dravel" group. The rows cover text and
// number booleans, an unreadable colour, an integer that is too large and a negative array size.
void SettingsTest::badValuesKeepTheDefaultAndAreReported_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  QTest::newRow("boolean maybe") << "QuoteIdentifiers" << "maybe";
  QTest::newRow("boolean number") << "Style/ObjectStyle/Flat" << "2";
  QTest::newRow("colour") << "Palette/ItemText" << "no colour";
  QTest::newRow("tab height text") << "TabHeight" << "tall";
  QTest::newRow("tab height huge") << "TabHeight" << "2000000000";
  QTest::newRow("style") << "Style/ButtonStyle" << "no such style";
  QTest::newRow("options") << "Options" << "dvoNoSuchOption";
  QTest::newRow("operator count") << "Operators/size" << "2000000000";
  QTest::newRow("operator count negative") << "Operators/size" << "-1";
}

// Each bad value must give exactly one problem, and that problem must name the full key and the
// start of the value. For example, "2000000000" is exactly 10 characters, so the whole value must
// appear.
void SettingsTest::badValuesKeepTheDefaultAndAreReported() {
  QFETCH(QString, key);
  QFETCH(QString, value);
  TSQLDravel reference;
  const QVariantMap defaults = StoredValues(reference);
  QSettings settings(IniFile("bad.ini"), QSettings::IniFormat);
  // The same bad.ini serves every data row, so the previous row's key is removed first.
  settings.clear();
  settings.setValue("Dravel/" + key, value);
  TSQLDravel designer;
  const QStringList problems = designer.loadSettings(settings, "Dravel");
  QCOMPARE(problems.size(), 1);
  QVERIFY2(problems[0].contains("Dravel/" + key) && problems[0].contains(value.left(10)),
           qPrintable(problems[0]));
  // Every stored property keeps its default value, and so does the operator list, which is checked
  // separately on the next line.
  QCOMPARE(StoredValues(designer), defaults);
  QCOMPARE(designer.Operators().Count(), reference.Operators().Count());
}

// Entry 2 has an out-of-range Count. The whole list is then rejected with one problem and the 14
// default operators stay.
void SettingsTest::aDamagedOperatorListKeepsTheOperators() {
  QSettings settings(IniFile("operators.ini"), QSettings::IniFormat);
  settings.clear();
  settings.setValue("Dravel/Operators/size", 2);
  settings.setValue("Dravel/Operators/1/Caption", "EQ");
  settings.setValue("Dravel/Operators/2/Caption", "MANY");
  settings.setValue("Dravel/Operators/2/Count", 1000000);
  TSQLDravel designer;
  QCOMPARE(designer.loadSettings(settings, "Dravel").size(), 1);
  QCOMPARE(designer.Operators().Count(), 14);
  QCOMPARE(designer.Operators().Items(0)->Caption, std::string("="));
  // A good list of the same shape is taken.
  settings.setValue("Dravel/Operators/2/Count", 2);
  QVERIFY(designer.loadSettings(settings, "Dravel").isEmpty());
  QCOMPARE(designer.Operators().Count(), 2);
  QCOMPARE(designer.Operators().Items(1)->Count, 2);
}

// Runs every private slot of SettingsTest in declared order, with init before each, and returns
// QTest's failure count.
int RunSettingsTests(int argc, char** argv) {
  SettingsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "settings_test.moc"
