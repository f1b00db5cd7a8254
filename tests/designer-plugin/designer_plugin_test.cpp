// The Qt Designer plugin as Designer sees it: loaded from its file, it offers the component and
// makes it in design mode, with the published properties in its meta-object.
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTabWidget>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

namespace {

// The property names the widget must declare, listed in the order its meta-object must hold them:
// the loop over this array requires each index to be larger than the one before.
const char* const kPublished[] = {"About",
                                  "Aggregates",
                                  "Functions",
                                  "Keywords",
                                  "Operators",
                                  "Options",
                                  "PaletteActiveCondition",
                                  "PaletteConditionText",
                                  "PaletteConditionItemText",
                                  "PaletteProcClient",
                                  "PaletteTableClient",
                                  "PaletteItemText",
                                  "PaletteSelectedItemText",
                                  "PaletteActiveCaption",
                                  "PaletteInactiveCaption",
                                  "QuoteIdentifiers",
                                  "ScriptFormatFunctionsFormat",
                                  "ScriptFormatKeywordsFormat",
                                  "StyleButtonStyle",
                                  "StyleObjectStyleFlat",
                                  "StyleObjectStyleFlatButtons",
                                  "StyleObjectStyleBorderKind",
                                  "TabHeight",
                                  "VisibleTabs",
                                  "_Version"};

// findChildren searches all descendants, not just direct children, and the class is matched by its
// meta-object name string, so the test needs no declaration of that class.
bool HasChildOfClass(const QObject* object, const char* className) {
  for (const QObject* child : object->findChildren<QObject*>())
    if (qstrcmp(child->metaObject()->className(), className) == 0) return true;
  return false;
}

// Calls the widget's IsPropertyStored through the meta-object with the property name as a QString.
// If the call cannot be made, stored keeps its starting value of true.
bool Stored(QWidget* widget, const char* name) {
  bool stored = true;
  QMetaObject::invokeMethod(widget, "IsPropertyStored", Q_RETURN_ARG(bool, stored),
                            Q_ARG(QString, QString::fromLatin1(name)));
  return stored;
}

}  // namespace

class DesignerPluginTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void describesTheComponent();
  void makesOnlyTheFrame();
  void publishesThePropertiesWithTheirDefaults();
  void propertiesWorkInDesignMode();

 private:
  // Taken from loader_'s instance in initTestCase, which Qt Test runs before every other slot; the
  // loader owns the object, so the test never deletes it.
  QDesignerCustomWidgetInterface* plugin_ = nullptr;
  // The path of the built plugin comes from the build as DRAVEL_DESIGNER_PLUGIN_FILE; nothing is
  // loaded until initTestCase calls load().
  QPluginLoader loader_{QStringLiteral(DRAVEL_DESIGNER_PLUGIN_FILE)};
};

void DesignerPluginTest::initTestCase() {
  // On failure the loader's error text becomes the test message.
  QVERIFY2(loader_.load(), qPrintable(loader_.errorString()));
  // Designer offers only plugins whose metadata IID is its custom-widget interface, so the plugin
  // is checked for this before its instance is asked for.
  QCOMPARE(loader_.metaData().value("IID").toString(),
           QString("org.qt-project.Qt.QDesignerCustomWidgetInterface"));
  // qobject_cast yields null when the instance does not implement the interface, and the next line
  // then fails.
  plugin_ = qobject_cast<QDesignerCustomWidgetInterface*>(loader_.instance());
  QVERIFY(plugin_);
}

void DesignerPluginTest::describesTheComponent() {
  QCOMPARE(plugin_->name(), QString("dravel::TSQLDravel"));
  QCOMPARE(plugin_->includeFile(), QString("DVSQLDravel.h"));
  QVERIFY(!plugin_->group().isEmpty());
  QVERIFY(!plugin_->isContainer());
  QVERIFY(!plugin_->icon().isNull());
  QVERIFY(plugin_->domXml().contains("class=\"dravel::TSQLDravel\""));
  // Qt Test runs private slots in declaration order, so nothing has initialized the plugin yet;
  // initialize is given no form editor.
  QVERIFY(!plugin_->isInitialized());
  plugin_->initialize(nullptr);
  QVERIFY(plugin_->isInitialized());
}

void DesignerPluginTest::makesOnlyTheFrame() {
  QWidget form;
  // The form is the parent, as Designer passes it; the widget is destroyed with form at the end of
  // the slot.
  QWidget* widget = plugin_->createWidget(&form);
  QVERIFY(widget);
  QCOMPARE(widget->parentWidget(), &form);
  QCOMPARE(widget->metaObject()->className(), "dravel::TSQLDravel");
  // 300×340 is the size the freshly made widget has.
  QCOMPARE(widget->size(), QSize(300, 340));
  // In design mode the widget builds no work area, only the tab frame checked below.
  QVERIFY(!HasChildOfClass(widget, "dravel::TDVWorkArea"));
  auto* pages = widget->findChild<QTabWidget*>("PageCtrl");
  QVERIFY(pages);
  QStringList captions;
  for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
  // The captions must match in both text and order, one per page of PageCtrl.
  QCOMPARE(captions, QStringList({"Criterions", "Selection", "Grouping criterions", "Sorting"}));
}

void DesignerPluginTest::publishesThePropertiesWithTheirDefaults() {
  // No parent is given, so the unique_ptr owns and deletes the widget.
  std::unique_ptr<QWidget> widget(plugin_->createWidget(nullptr));
  const QMetaObject* meta = widget->metaObject();
  // Indices below propertyOffset belong to QWidget and its bases, so starting one below it makes
  // the first published name resolve to the widget's own class. A missing name gives index -1,
  // which also fails the check.
  int previous = meta->propertyOffset() - 1;
  for (const char* name : kPublished) {
    const int index = meta->indexOfProperty(name);
    QVERIFY2(index > previous, name);  // declared, in published order
    previous = index;
    const QMetaProperty property = meta->property(index);
    QVERIFY2(property.isWritable(), name);
    // Designer edits everything but the operator collection.
    QCOMPARE(property.isDesignable(), qstrcmp(name, "Operators") != 0);
    // At its default nothing is saved but the operators.
    QCOMPARE(Stored(widget.get(), name), qstrcmp(name, "Operators") == 0);
  }
  // Besides the flags checked for every name, these properties carry the reset, stored, flag and
  // enum attributes Designer's editor relies on.
  QVERIFY(meta->property(meta->indexOfProperty("PaletteProcClient")).isResettable());
  QVERIFY(!meta->property(meta->indexOfProperty("_Version")).isStored());
  QVERIFY(meta->property(meta->indexOfProperty("Options")).isFlagType());
  QVERIFY(meta->property(meta->indexOfProperty("VisibleTabs")).isFlagType());
  QVERIFY(meta->property(meta->indexOfProperty("StyleButtonStyle")).isEnumType());

  // The defaults of a freshly made widget. Options 1 is the single bit 0 (row select) and
  // VisibleTabs 0xF is all four tab bits, as the flag-set tests show.
  QCOMPARE(widget->property("_Version").toString(), QString("2.01"));
  QCOMPARE(widget->property("About").toString(), QString());
  QCOMPARE(widget->property("Aggregates").toStringList(),
           QStringList({"AVG", "COUNT", "MAX", "MIN", "SUM"}));
  // The operator collection holds 14 entries by default; it is the one property reported as stored
  // even at its default.
  QCOMPARE(widget->property("Operators").toList().size(), 14);
  QCOMPARE(widget->property("Options").toInt(), 1);
  QCOMPARE(widget->property("VisibleTabs").toInt(), 0xF);
  QCOMPARE(widget->property("TabHeight").toInt(), 170);
  QCOMPARE(widget->property("QuoteIdentifiers").toBool(), true);
  QCOMPARE(widget->property("PaletteActiveCaption").value<QColor>(), QColor(0xC0, 0xC0, 0xC0));
  QCOMPARE(widget->property("PaletteConditionItemText").value<QColor>(), QColor(0, 0, 0x80));
  QCOMPARE(widget->property("StyleObjectStyleBorderKind").toInt(), 2);
  QCOMPARE(widget->property("StyleObjectStyleFlat").toBool(), true);
}

void DesignerPluginTest::propertiesWorkInDesignMode() {
  std::unique_ptr<QWidget> widget(plugin_->createWidget(nullptr));
  auto* pages = widget->findChild<QTabWidget*>("PageCtrl");
  // The VisibleTabs property is looked up as a QMetaProperty so that its enumerator can turn a key
  // name into its flag value.
  const QMetaProperty tabs =
      widget->metaObject()->property(widget->metaObject()->indexOfProperty("VisibleTabs"));
  // Writing only the sorting flag leaves the fourth page as the sole visible tab.
  QVERIFY(
      tabs.write(widget.get(), QVariant::fromValue(tabs.enumerator().keysToValue("dvtSorting"))));
  QVERIFY(!pages->isTabVisible(0));
  QVERIFY(pages->isTabVisible(3));
  // With the first page hidden, the current page moves to the only visible one, index 3.
  QCOMPARE(pages->currentIndex(), 3);
  // A non-default value is stored; after reset below, all four pages show again and the value is
  // no longer stored.
  QVERIFY(Stored(widget.get(), "VisibleTabs"));
  QVERIFY(tabs.reset(widget.get()));
  QVERIFY(pages->isTabVisible(0));
  QVERIFY(!Stored(widget.get(), "VisibleTabs"));
  // A palette colour set away from its default becomes stored as well.
  QVERIFY(widget->setProperty("PaletteTableClient", QColor(Qt::red)));
  QVERIFY(Stored(widget.get(), "PaletteTableClient"));
}

// Generates main, which runs the private slots in the order they are declared.
QTEST_MAIN(DesignerPluginTest)
#include "designer_plugin_test.moc"
