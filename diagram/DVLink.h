// Links: the lines that join a field row of one table to a field row of another, one per join
// condition, and the join they share per table pair.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <vector>

#include "DVFloatObject.h"

namespace dravel {

class TDVListItem;
class TDVTable;

class TDVJoin {
 public:
  TDVJoin(TDVWorkArea* workArea, TDVTable* table1, TDVTable* table2)
      : Table1(table1), Table2(table2), WorkArea(workArea) {}
  unsigned char JoinKind = 0;  // inner, all rows of Table1, all rows of Table2, both
  TDVTable* Table1;
  TDVTable* Table2;
  TDVWorkArea* WorkArea;
  TDVTable* GetTable(int index) const;
  QString GetTableName(int index) const;
};

// "=", ">", "<", ">=", "<=", "<>"
const QString& LinkOperatorText(int index);
// The index of an operator text in that list, -1 for any other text; blanks around it do not
// count.
int LinkOperatorIndex(const QString& text);
constexpr int kLinkOperatorCount = 6;

class TDVLink : public TDVFloatObject {
 public:
  TDVLink(TDVWorkArea* workArea, TDVJoin* join, TDVListItem* item1, TDVListItem* item2);

  TDVJoin* Join;
  int OperatorIndex = 0;
  TDVListItem* Item1;
  TDVListItem* Item2;
  QRect BoundsRect;  // work-area coordinates
  QPoint MenuPoint;
  int DragIndex = -1;

  int PointCount() const { return static_cast<int>(points_.size()); }
  const std::vector<QPoint>& Points() const { return points_; }
  QPoint GetPoint(int index) const;  // surface coordinates
  void SetPoint(int index, QPoint point);
  void Route();
  // The points between the two ends' stubs, work-area coordinates; setting them routes the link.
  std::vector<QPoint> BendPoints() const;
  void SetBendPoints(const std::vector<QPoint>& points);
  QRegion GetRegion(int part) const;
  void InsertPoint();
  void DeletePoint();
  void ConfirmDelete();
  void ShowProperties();

  void SetSelected(bool value) override;
  QString GetHint() override;
  void Paint(QPainter& painter) override;
  void MouseDown(const TDVMouseMessage& message, std::uint8_t hitCode) override;
  void MouseMove(const TDVMouseMessage& message, std::uint8_t hitCode) override;
  void MouseUp(const TDVMouseMessage& message, std::uint8_t hitCode) override;
  std::uint8_t HitTest(QPoint surfacePoint) override;
  void FillPopupMenu(QMenu* menu, int x, int y, std::uint8_t hitCode) override;

  // The rubber band of a bend point being dragged, surface coordinates; empty otherwise.
  const std::vector<QPoint>& RubberBand() const { return rubberBand_; }

 private:
  void CheckIndex(int index) const;
  void UpdateBounds();
  QRegion EndBox(int end, int stub) const;
  QRegion SegmentBand(int from) const;
  QRegion PointBox(int index) const;
  std::vector<QPoint> points_;
  std::vector<QPoint> rubberBand_;
};

}  // namespace dravel
