// Helpers of the selection and sorting panel tests.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QStyleHints>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest>
#include <stdexcept>

#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
#include "Screenshot.h"

// Shows a window and makes it the active one, so that the focus moves as it does for a user.
inline void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
}

// A drag of the data entering the widget at a point and dropped there when the widget accepts
// it; true when it was accepted and dropped.
inline bool Drop(QWidget* target, QPoint at, const QMimeData* data) {
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!enter.isAccepted() || !move.isAccepted()) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
    return false;
  }
  QDropEvent drop(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

using dravel::test::SaveScreenshot;

// The message a widget made without an owner fails with; empty when it is made all the same.
template <typename Widget>
QString OwnerlessError() {
  try {
    Widget widget(nullptr);
  } catch (const std::invalid_argument& error) {
    return QString(error.what());
  }
  return QString();
}

// The grid's rows as "name|aggregate|source", the empty row included.
inline QStringList GridRows(const dravel::TDVSelectGrid* grid) {
  QStringList rows;
  for (int row = 1; row < grid->RowCount(); ++row)
    rows.append(grid->Cells(0, row) + "|" + grid->Cells(1, row) + "|" + grid->Cells(2, row));
  return rows;
}

// The texts of the sorting panel's left list.
inline QStringList AvailableTexts(const dravel::TDVOrderPanel* panel) {
  QStringList texts;
  for (int i = 0; i < panel->AvailableList()->count(); ++i)
    texts.append(panel->AvailableList()->item(i)->text());
  return texts;
}

// The sorted fields as "text order".
inline QStringList SortedTexts(const dravel::TDVOrderPanel* panel) {
  QStringList texts;
  const QTreeWidget* list = panel->SortedList();
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    texts.append(list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1));
  return texts;
}
