// The mouse on a designer's work area, as a user moves it: points are given relative to a table,
// and a field drag is delivered as the work area's own drag delivers it.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QtTest>
#include <memory>

#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel::test {

class TDiagramMouse {
 public:
  explicit TDiagramMouse(TDVWorkArea* area) : area_(area), surface_(area->viewport()) {}

  QPoint On(const TDVTable* table, QPoint offset) const {
    return QPoint(table->Left(), table->Top()) - area_->ScrollPos() + offset;
  }
  // The middle of a field row, `x` pixels into the table.
  QPoint Row(const TDVTable* table, int row, int x = 40) const {
    return On(table, QPoint(x, 21 + row * 17 + 8));
  }
  // The caption's buttons from the left: 0 collapse, 1 minimize, 2 close.
  QPoint Button(const TDVTable* table, int index) const {
    return On(table, QPoint(table->Width() - 42 + index * 13 + 6, 10));
  }

  // The platform drops a move to where the cursor already is, so the cursor first steps aside.
  void Hover(QPoint p) {
    QTest::mouseMove(surface_, p + QPoint(1, 1));
    QTest::mouseMove(surface_, p);
  }
  void Click(QPoint p) {
    Hover(p);
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, p);
  }
  // The test library leaves the button marked as held after its double click; the release
  // clears that for the events that follow.
  void DoubleClick(QPoint p) {
    Hover(p);
    QTest::mouseDClick(surface_, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(surface_, Qt::LeftButton, Qt::NoModifier, p);
  }
  void Drag(QPoint from, QPoint to) {
    Hover(from);
    QTest::mousePress(surface_, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(surface_, (from + to) / 2);
    QTest::mouseMove(surface_, to);
    QTest::mouseRelease(surface_, Qt::LeftButton, Qt::NoModifier, to);
  }
  // The selected table's current field dropped at `at`; false when the work area refused it.
  bool DropField(QPoint at) {
    std::unique_ptr<QMimeData> data(area_->CreateFieldMimeData());
    const bool accepted = Deliver(surface_, at, data.get()) != Qt::IgnoreAction;
    area_->EndFieldDrag();
    return accepted;
  }
  // A drag's data entering `target` at `at` and dropped there when the target accepts it, as
  // the platform delivers a drag: the action the target took, IgnoreAction when it refused.
  static Qt::DropAction Deliver(QWidget* target, QPoint at, const QMimeData* data) {
    QDragEnterEvent enter(at, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!enter.isAccepted() || !move.isAccepted()) {
      QDragLeaveEvent leave;
      QApplication::sendEvent(target, &leave);
      return Qt::IgnoreAction;
    }
    QDropEvent drop(at, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }

 private:
  TDVWorkArea* area_;
  QWidget* surface_;
};

}  // namespace dravel::test
