/*
 * Presents the drawn diagram to assistive technology. A factory installed once creates one
 * TDVAccessibleWorkArea per work area; its children are the tables and then the links, and each
 * table's children are its rows. Interfaces for tables, rows and links are made lazily by Of,
 * registered with Qt, and kept in ids_ under the pair of object pointer and kind. Holds checks
 * such a pair against live_, which Refresh rebuilds only when the fingerprint from Shape differs
 * from the last one. An item interface whose object has gone reports itself invalid and answers
 * empty; Of deletes it on a later call.
 */
#include "DVAccessibleWorkArea.h"

#include <QScrollBar>

#include "DVLink.h"
#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel {

namespace {

// What every drawn object's interface shares: it belongs to the work area's interface, and
// while its object is gone it answers nothing.
class TDVAccessibleItem : public QAccessibleInterface {
 public:
  // owner_ is a plain pointer, while area_ is a QPointer: once the widget is destroyed, isValid
  // turns false and window() gives null.
  TDVAccessibleItem(const TDVAccessibleWorkArea* owner, TDVWorkArea* area)
      : owner_(owner), area_(area) {}
  // The kind is part of the check, so a freed address reused by an object of another kind does not
  // revive this interface.
  bool isValid() const override { return area_ && owner_->Holds(Object(), ObjectKind()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  // Returns the first child in child order whose screen rectangle holds the point, so earlier
  // children win where rectangles overlap.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0, n = childCount(); i < n; ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0, n = childCount(); i < n; ++i)
      if (this->child(i) == child) return i;
    return -1;
  }

 protected:
  virtual const void* Object() const = 0;
  virtual TDVAccessibleWorkArea::Kind ObjectKind() const = 0;
  // A rectangle of the surface on the screen.
  QRect OnScreen(const QRect& surfaceRect) const {
    // An empty surface rectangle stays empty on screen, so hidden rows report no area.
    if (!area_ || surfaceRect.isEmpty()) return {};
    return QRect(area_->Surface()->mapToGlobal(surfaceRect.topLeft()), surfaceRect.size());
  }
  // A table or link: chosen by Tab or Ctrl+Down, focused while the work area has the focus.
  QAccessible::State SelectableState(const TDVFloatObject* object) const {
    QAccessible::State state;
    // An invalid object gets only the invalid flag; nothing of the object is read.
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = object->Selected();
    // Focus needs both the object's selection and keyboard focus on the work area widget.
    state.focused = object->Selected() && area_->hasFocus();
    return state;
  }
  QAccessibleInterface* AreaInterface() const {
    // The work area's own interface, obtained through Qt so that it is the one the factory
    // registered.
    return QAccessible::queryAccessibleInterface(area_.data());
  }

  const TDVAccessibleWorkArea* owner_;
  QPointer<TDVWorkArea> area_;
};

QString FieldCount(int count) {
  // For example, 1 gives "1 field", 3 gives "3 fields" and 0 gives "0 fields".
  return count == 1 ? QStringLiteral("1 field") : QStringLiteral("%1 fields").arg(count);
}

class TDVAccessibleTable : public TDVAccessibleItem {
 public:
  TDVAccessibleTable(const TDVAccessibleWorkArea* owner, TDVWorkArea* area, const TDVTable* table)
      : TDVAccessibleItem(owner, area), table_(table) {}
  QAccessibleInterface* parent() const override { return AreaInterface(); }
  // Counts every row, parameter rows included, although the name below counts only field rows.
  int childCount() const override { return isValid() ? table_->ItemCount() : 0; }
  QAccessibleInterface* child(int index) const override {
    if (!isValid() || index < 0 || index >= table_->ItemCount()) return nullptr;
    return owner_->OfItem(table_->Item(index));
  }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) {
      int fields = 0;
      // Each field row adds one; 3 fields and 2 parameter rows read ", 3 fields".
      for (const auto& item : table_->Items()) fields += item->Kind == dvikField;
      QString name = QStringLiteral("Table ") + table_->TableName;
      // The alias appears only when it differs, as in "Table orders as o, 3 fields".
      if (table_->GetAliasOrName() != table_->TableName)
        name += QStringLiteral(" as ") + table_->GetAliasOrName();
      return name + QStringLiteral(", ") + FieldCount(fields);
    }
    if (t == QAccessible::Description) {
      // CheckState 2 means all fields checked and 0 none; any other value is read as some.
      const int state = table_->CheckState();
      return state == 2   ? QStringLiteral("all fields selected")
             : state == 0 ? QStringLiteral("no field selected")
                          : QStringLiteral("some fields selected");
    }
    return {};
  }
  QRect rect() const override {
    // The table's bounds go through ToSurface first, then to screen coordinates.
    return isValid() ? OnScreen(table_->ToSurface(table_->GetBounds())) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::List; }
  QAccessible::State state() const override {
    QAccessible::State state = SelectableState(table_);
    if (state.invalid) return state;
    state.expandable = true;
    state.expanded = table_->Expanded();
    state.collapsed = !table_->Expanded();
    return state;
  }

 private:
  const void* Object() const override { return table_; }
  TDVAccessibleWorkArea::Kind ObjectKind() const override { return TDVAccessibleWorkArea::kTable; }
  const TDVTable* table_;
};

class TDVAccessibleField : public TDVAccessibleItem {
 public:
  TDVAccessibleField(const TDVAccessibleWorkArea* owner, TDVWorkArea* area, const TDVListItem* item)
      : TDVAccessibleItem(owner, area), item_(item) {}
  QAccessibleInterface* parent() const override {
    // Goes through the owner, so the parent is the same interface that OfTable hands out for that
    // table.
    return isValid() ? owner_->OfTable(item_->Table()) : nullptr;
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) {
      if (item_->Kind != dvikField) return QStringLiteral("Parameter ") + item_->Caption;
      return QStringLiteral("Field ") + item_->Caption +
             (item_->Checked ? QStringLiteral(", selected") : QStringLiteral(", not selected"));
    }
    if (t == QAccessible::Description) return item_->GetTypeName();
    return {};
  }
  QRect rect() const override { return isValid() ? OnScreen(Shown()) : QRect(); }
  QAccessible::Role role() const override {
    // Only field rows are check boxes; parameter rows are plain list items.
    return item_ && isValid() && item_->Kind == dvikField ? QAccessible::CheckBox
                                                          : QAccessible::ListItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const TDVTable* table = item_->Table();
    state.checkable = item_->Kind == dvikField;
    state.checked = item_->Checked;
    state.focusable = true;
    // A row is focused only while it is its table's current row, that table is selected and the
    // widget has focus.
    state.focused = table->Selected() && table->CurrentItem == item_ && area_->hasFocus();
    state.invisible = Shown().isEmpty();
    return state;
  }

 private:
  // The row on the surface; empty while the table's rows are scrolled past it or folded away.
  QRect Shown() const {
    const TDVTable* table = item_->Table();
    const int index = table->IndexOf(item_);
    // With TopRow 4 and VisibleRows 5, rows 4 to 8 have a rectangle and row 9 is empty; a folded
    // table shows none of its rows.
    if (!table->Expanded() || index < table->TopRow() ||
        index >= table->TopRow() + table->VisibleRows())
      return {};
    return table->GetRowRect(item_);
  }
  const void* Object() const override { return item_; }
  TDVAccessibleWorkArea::Kind ObjectKind() const override { return TDVAccessibleWorkArea::kItem; }
  const TDVListItem* item_;
};

QString JoinWords(const TDVLink* link) {
  // The kind is told from the first named table's side, as the name reads.
  const bool firstIsTable1 = link->Item1->Table() == link->Join->Table1;
  switch (link->Join->JoinKind) {
    // Kind 1 reads as left outer from Table1's side and as right outer when the name starts at the
    // other table; kind 2 mirrors this.
    case 1:
      return firstIsTable1 ? QStringLiteral("left outer join") : QStringLiteral("right outer join");
    case 2:
      return firstIsTable1 ? QStringLiteral("right outer join") : QStringLiteral("left outer join");
    case 3:
      return QStringLiteral("full outer join");
    // Kind 0 and any unlisted value read as an inner join.
    default:
      return QStringLiteral("inner join");
  }
}

class TDVAccessibleLink : public TDVAccessibleItem {
 public:
  TDVAccessibleLink(const TDVAccessibleWorkArea* owner, TDVWorkArea* area, const TDVLink* link)
      : TDVAccessibleItem(owner, area), link_(link) {}
  QAccessibleInterface* parent() const override { return AreaInterface(); }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid() || t != QAccessible::Name) return {};
    const QString op = LinkOperatorText(link_->OperatorIndex);
    QString name = QStringLiteral("Link ") + link_->Item1->QualifiedName() +
                   QStringLiteral(" to ") + link_->Item2->QualifiedName();
    // "=" is left unsaid, giving "Link A to B, inner join"; another operator adds "by <" and so
    // on.
    if (op != QLatin1String("=")) name += QStringLiteral(" by ") + op;
    return name + QStringLiteral(", ") + JoinWords(link_);
  }
  QRect rect() const override {
    // BoundsRect is shifted back by the scroll position into surface coordinates before mapping to
    // the screen.
    return isValid() ? OnScreen(link_->BoundsRect.translated(-area_->ScrollPos())) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::Link; }
  QAccessible::State state() const override { return SelectableState(link_); }

 private:
  const void* Object() const override { return link_; }
  TDVAccessibleWorkArea::Kind ObjectKind() const override { return TDVAccessibleWorkArea::kLink; }
  const TDVLink* link_;
};

QAccessibleInterface* WorkAreaFactory(const QString& className, QObject* object) {
  // Serves only the exact class name; qobject_cast then checks that the object really is a work
  // area.
  if (className != QLatin1String(TDVWorkArea::staticMetaObject.className())) return nullptr;
  auto* area = qobject_cast<TDVWorkArea*>(object);
  return area ? new TDVAccessibleWorkArea(area) : nullptr;
}

}  // namespace

TDVAccessibleWorkArea::TDVAccessibleWorkArea(TDVWorkArea* area)
    : QAccessibleWidget(area, QAccessible::Pane, QStringLiteral("Diagram")) {}

TDVAccessibleWorkArea::~TDVAccessibleWorkArea() {
  // Deletes every interface registered for this work area's objects, through Qt's id.
  for (const auto& [key, id] : ids_) QAccessible::deleteAccessibleInterface(id);
}

void TDVAccessibleWorkArea::Install() {
  // A function-local static is initialised once, so the factory is installed once however many
  // work areas call this.
  static const bool installed = [] {
    QAccessible::installFactory(WorkAreaFactory);
    return true;
  }();
  (void)installed;
}

void TDVAccessibleWorkArea::AnnounceFocus(TDVWorkArea* area) {
  // Qt drops updates while no assistive client listens; the interfaces are not even made then.
  if (!QAccessible::isActive() || !area->hasFocus()) return;
  // The cast gives null when the interface Qt returns was not made by this class; no event is sent
  // then.
  auto* self = dynamic_cast<TDVAccessibleWorkArea*>(QAccessible::queryAccessibleInterface(area));
  QAccessibleInterface* focus = self ? self->focusChild() : nullptr;
  if (!focus) return;
  QAccessibleEvent event(focus, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

TDVWorkArea* TDVAccessibleWorkArea::Area() const {
  return static_cast<TDVWorkArea*>(widget());
}

QString TDVAccessibleWorkArea::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) return QStringLiteral("Diagram");
  if (t == QAccessible::Description) {
    const TDVWorkArea* area = Area();
    return QStringLiteral("%1 tables, %2 links")
        .arg(area->Tables().size())
        .arg(area->Links().size());
  }
  return QAccessibleWidget::text(t);
}

// Tables in the order the diagram stacks them, front-most first, then the links.
int TDVAccessibleWorkArea::childCount() const {
  return static_cast<int>(Area()->Tables().size() + Area()->Links().size());
}

QAccessibleInterface* TDVAccessibleWorkArea::child(int index) const {
  const TDVWorkArea* area = Area();
  const int tables = static_cast<int>(area->Tables().size());
  if (index < 0 || index >= childCount()) return nullptr;
  // With 3 tables and 2 links, indexes 0 to 2 are tables and 3 and 4 are links, so index 4 gives
  // link 1.
  if (index < tables) return OfTable(area->Tables()[index].get());
  return OfLink(area->Links()[index - tables].get());
}

int TDVAccessibleWorkArea::indexOfChild(const QAccessibleInterface* child) const {
  // Pointer comparison works because Of returns the same interface for an object while that object
  // lives.
  for (int i = 0, n = childCount(); i < n; ++i)
    if (this->child(i) == child) return i;
  return -1;
}

QAccessibleInterface* TDVAccessibleWorkArea::childAt(int x, int y) const {
  for (int i = 0, n = childCount(); i < n; ++i)
    if (QAccessibleInterface* c = child(i); c->rect().contains(x, y)) return c;
  return nullptr;
}

QAccessibleInterface* TDVAccessibleWorkArea::focusChild() const {
  const TDVWorkArea* area = Area();
  // When the selected table has a current row, the row is reported instead of the table.
  if (auto* table = dynamic_cast<const TDVTable*>(area->SelectedObject))
    return table->CurrentItem ? OfItem(table->CurrentItem) : OfTable(table);
  if (auto* link = dynamic_cast<const TDVLink*>(area->SelectedObject)) return OfLink(link);
  return nullptr;
}

QAccessibleInterface* TDVAccessibleWorkArea::OfTable(const TDVTable* table) const {
  return Of(table, kTable);
}

QAccessibleInterface* TDVAccessibleWorkArea::OfItem(const TDVListItem* item) const {
  return Of(item, kItem);
}

QAccessibleInterface* TDVAccessibleWorkArea::OfLink(const TDVLink* link) const {
  return Of(link, kLink);
}

bool TDVAccessibleWorkArea::Holds(const void* object, Kind kind) const {
  // Refreshes first, so the answer follows the diagram as it is now.
  Refresh();
  return live_.count({object, kind}) > 0;
}

std::vector<const void*> TDVAccessibleWorkArea::Shape() const {
  // Rows come and go only with their tables, so the tables and links tell whether anything did.
  std::vector<const void*> shape;
  for (const auto& table : Area()->Tables()) {
    shape.push_back(table.get());
    // Three entries per table: its pointer, its first row and its row count. The count is stored
    // as a pointer-sized value, so one vector comparison covers all three.
    shape.push_back(table->ItemCount() ? table->Item(0) : nullptr);
    shape.push_back(reinterpret_cast<const void*>(static_cast<quintptr>(table->ItemCount())));
  }
  for (const auto& link : Area()->Links()) shape.push_back(link.get());
  return shape;
}

void TDVAccessibleWorkArea::Refresh() const {
  std::vector<const void*> shape = Shape();
  // An unchanged fingerprint keeps live_ as it is, so repeated queries cost one Shape and one
  // comparison.
  if (shape == shape_) return;
  shape_ = std::move(shape);
  // live_ is rebuilt from scratch with every table, row and link.
  live_.clear();
  for (const auto& table : Area()->Tables()) {
    live_.insert({table.get(), kTable});
    for (const auto& item : table->Items()) live_.insert({item.get(), kItem});
  }
  for (const auto& link : Area()->Links()) live_.insert({link.get(), kLink});
}

QAccessibleInterface* TDVAccessibleWorkArea::Of(const void* object, Kind kind) const {
  // A null or no longer shown object gets no interface, and none is made for it.
  if (!object || !Holds(object, kind)) return nullptr;
  // An interface whose object went is dropped here, never by the object's own interface, which
  // may be the one asking.
  for (auto it = ids_.begin(); it != ids_.end();) {
    // Interfaces whose key is no longer live are deleted from Qt and erased; erase returns the
    // next entry, so the loop continues from there.
    if (live_.count(it->first)) {
      ++it;
      continue;
    }
    QAccessible::deleteAccessibleInterface(it->second);
    it = ids_.erase(it);
  }
  const Key key{object, kind};
  if (auto found = ids_.find(key); found != ids_.end())
    return QAccessible::accessibleInterface(found->second);
  TDVWorkArea* area = Area();
  QAccessibleInterface* made = nullptr;
  switch (kind) {
    case kTable:
      made = new TDVAccessibleTable(this, area, static_cast<const TDVTable*>(object));
      break;
    case kItem:
      made = new TDVAccessibleField(this, area, static_cast<const TDVListItem*>(object));
      break;
    case kLink:
      made = new TDVAccessibleLink(this, area, static_cast<const TDVLink*>(object));
      break;
  }
  // Qt takes ownership of the registered interface; the id is kept so that Of or the destructor
  // can delete it later.
  ids_[key] = QAccessible::registerAccessibleInterface(made);
  return made;
}

}  // namespace dravel
