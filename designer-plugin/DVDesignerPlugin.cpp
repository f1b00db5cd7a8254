/*
 * Describes the TSQLDravel widget to Qt Designer: the class name and header that generated code
 * uses, its box group, tips and icon, and the XML a dropped instance starts from. createWidget
 * builds the component in design mode. initialize only records that Designer has called it.
 */
#include "DVDesignerPlugin.h"

#include <QIcon>

#include "DVGlyphs.h"
#include "DVSQLDravel.h"

namespace dravel {

QString TDVDesignerPlugin::name() const {
  // Must match the class named in domXml and declared in the header that includeFile gives.
  return QStringLiteral("dravel::TSQLDravel");
}

QString TDVDesignerPlugin::group() const {
  return QStringLiteral("SQL Dravel");
}

QString TDVDesignerPlugin::toolTip() const {
  return QStringLiteral("Visual designer for SQL SELECT statements");
}

QString TDVDesignerPlugin::whatsThis() const {
  return QStringLiteral(
      "A diagram of tables and links above four tabs for conditions, output columns, grouping "
      "conditions and sorting; it writes and reads SQL SELECT statements.");
}

QString TDVDesignerPlugin::includeFile() const {
  return QStringLiteral("DVSQLDravel.h");
}

QIcon TDVDesignerPlugin::icon() const {
  return TDVGlyphs::Icon(dvgTable);
}

QWidget* TDVDesignerPlugin::createWidget(QWidget* parent) {
  // Design mode: no work area, no panels, no live repaints; the settings still hold values.
  return new TSQLDravel(parent, true);
}

void TDVDesignerPlugin::initialize(QDesignerFormEditorInterface*) {
  initialized_ = true;
}

// A new instance on a form starts 300 by 340 pixels with the object name sqlDravel.
QString TDVDesignerPlugin::domXml() const {
  return QStringLiteral(
      "<ui language=\"c++\">\n"
      " <widget class=\"dravel::TSQLDravel\" name=\"sqlDravel\">\n"
      "  <property name=\"geometry\">\n"
      "   <rect><x>0</x><y>0</y><width>300</width><height>340</height></rect>\n"
      "  </property>\n"
      " </widget>\n"
      "</ui>\n");
}

}  // namespace dravel
