// Pictures of what a test showed, for a person to look at: with DRAVEL_SCREENSHOTS naming a
// folder, a widget's or an image's picture is saved there as NAME.png; without it nothing is.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace dravel::test {

inline void SaveScreenshot(const QImage& image, const QString& name) {
  const QString folder = qEnvironmentVariable("DRAVEL_SCREENSHOTS");
  if (!folder.isEmpty()) QVERIFY2(image.save(folder + "/" + name + ".png"), qPrintable(name));
}

inline void SaveScreenshot(QWidget* widget, const QString& name) {
  if (!qEnvironmentVariableIsEmpty("DRAVEL_SCREENSHOTS"))
    SaveScreenshot(widget->grab().toImage(), name);
}

}  // namespace dravel::test
