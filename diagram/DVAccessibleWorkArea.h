// The work area as assistive technology sees it: a pane whose children are the tables, each
// with its field rows, and then the links. Tables, rows and links are drawn, not widgets, so
// each gets an interface of its own, made when first asked for and dropped when its object goes.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace dravel {

class TDVLink;
class TDVListItem;
class TDVTable;
class TDVWorkArea;

class TDVAccessibleWorkArea : public QAccessibleWidget {
 public:
  explicit TDVAccessibleWorkArea(TDVWorkArea* area);
  ~TDVAccessibleWorkArea() override;

  // Makes Qt ask this class for every work area; called by each work area, installs once.
  static void Install();
  // Tells assistive technology which table, row or link the keyboard stands on now.
  static void AnnounceFocus(TDVWorkArea* area);

  TDVWorkArea* Area() const;
  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // The interfaces of the diagram's objects, kept while the object lives.
  QAccessibleInterface* OfTable(const TDVTable* table) const;
  QAccessibleInterface* OfItem(const TDVListItem* item) const;
  QAccessibleInterface* OfLink(const TDVLink* link) const;
  enum Kind { kTable, kItem, kLink };
  // Whether the object is still on the diagram as that kind of object: an interface of a
  // table, row or link that went is invalid and touches nothing of it.
  bool Holds(const void* object, Kind kind) const;

 private:
  using Key = std::pair<const void*, Kind>;
  QAccessibleInterface* Of(const void* object, Kind kind) const;
  // Takes the diagram's objects anew when its tables, rows or links changed, and drops the
  // interfaces of those that went.
  void Refresh() const;
  std::vector<const void*> Shape() const;

  mutable std::map<Key, QAccessible::Id> ids_;
  mutable std::set<Key> live_;
  mutable std::vector<const void*> shape_;
};

}  // namespace dravel
