// The diagram without a mouse: the commands a key gives besides those of the design's own keys
// (Tab, Delete, and the table's row keys), and the menu that offers every command of the
// selected object with its key. Each command changes the query or the layout through the host's
// history exactly as the mouse path of the same change does.
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include "DVDialogs.h"
#include "DVLink.h"
#include "DVResourceTexts.h"
#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel {

namespace {

// A command of the menu: its text, with the key after a tab, as menus show a shortcut.
QAction* AddCommand(QMenu* menu, TDVText text, const QString& key, std::function<void()> run) {
  // The tab puts the key into the menu's shortcut column. The menu is the connection's context, so
  // the connection goes with the menu. The action is returned so a caller can disable it.
  QString caption = TextOf(text);
  if (!key.isEmpty()) caption += QLatin1Char('\t') + key;
  QAction* action = menu->addAction(caption);
  QObject::connect(action, &QAction::triggered, menu, std::move(run));
  return action;
}

// The arrow's step on each axis: (-1, 0) for Left and so on; none for another key.
QPoint ArrowStep(int key) {
  // Any other key gives a null point, which CommandKey tests for.
  switch (key) {
    case Qt::Key_Left:
      return {-1, 0};
    case Qt::Key_Right:
      return {1, 0};
    case Qt::Key_Up:
      return {0, -1};
    case Qt::Key_Down:
      return {0, 1};
    default:
      return {};
  }
}

}  // namespace

bool TDVWorkArea::CommandKey(const QKeyEvent* event) {
  const int key = event->key();
  // Only Shift, Ctrl and Alt count, so other modifier flags cannot spoil the exact matches below.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const QPoint arrow = ArrowStep(key);
  // Alt with an arrow, without Ctrl, moves the selected table by kKeyStep; with Shift added it
  // resizes it.
  if (!arrow.isNull() && (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) {
    if (mods & Qt::ShiftModifier)
      ResizeSelectedTable(arrow.x() * kKeyStep, arrow.y() * kKeyStep);
    else
      MoveSelectedTable(arrow.x() * kKeyStep, arrow.y() * kKeyStep);
    return true;
  }
  // Tab goes through the tables, so Ctrl+Tab leaves the diagram, as it leaves other controls
  // that keep Tab for themselves.
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) {
    // Goes forward unless the key is Backtab or Shift is held.
    QAbstractScrollArea::focusNextPrevChild(
        !(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier)));
    return true;
  }
  if ((key == Qt::Key_Down || key == Qt::Key_Up) && mods == Qt::ControlModifier) {
    SelectNextLink(key == Qt::Key_Up);
    return true;
  }
  if (key == Qt::Key_L && mods == Qt::ControlModifier) {
    LinkCurrentField();
    return true;
  }
  if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
    ShowCommandMenu();
    return true;
  }
  // Enter opens a selected link's properties. For a table it returns false, so the key reaches the
  // table's KeyDown.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
    if (auto* link = dynamic_cast<TDVLink*>(SelectedObject)) {
      link->ShowProperties();
      return true;
    }
  }
  return false;
}

// Changes only the selected flags. The callers scroll or repaint.
void TDVWorkArea::Select(TDVFloatObject* object) {
  if (object == SelectedObject) return;
  if (SelectedObject) SelectedObject->SetSelected(false);
  SelectedObject = object;
  if (object) object->SetSelected(true);
}

void TDVWorkArea::SelectNextTable(bool back) {
  // With no tables the selection stays as it is.
  if (tables_.empty()) return;
  auto* table = dynamic_cast<TDVTable*>(SelectedObject);
  int n = table ? IndexOfTable(table) : -1;
  n = back ? n + 1 : static_cast<int>(tables_.size()) - 1;
  n = std::max(0, std::min(n, static_cast<int>(tables_.size()) - 1));
  TDVTable* next = tables_[n].get();
  Select(next);
  ScrollIntoView(next);
}

void TDVWorkArea::SelectNextLink(bool back) {
  if (links_.empty()) return;
  const int count = static_cast<int>(links_.size());
  const int now = IndexOfLink(dynamic_cast<TDVLink*>(SelectedObject));
  // Going back adds count-1, which is one step back modulo count. Example: 3 links, now 0, back
  // gives 2. With no link selected, back starts at the last link and forward at the first.
  const int next = now < 0 ? (back ? count - 1 : 0) : (now + (back ? count - 1 : 1)) % count;
  Select(links_[next].get());
  viewport()->update();
}

// Same-name fields, compared without case, come first and then the rest. Within each group the
// order is by table position.
std::vector<TDVListItem*> TDVWorkArea::LinkCandidates() const {
  std::vector<TDVListItem*> sameName;
  std::vector<TDVListItem*> others;
  const auto* selected = dynamic_cast<const TDVTable*>(SelectedObject);
  if (!selected || !selected->CurrentItem || selected->CurrentItem->Kind != dvikField) return {};
  const TDVListItem* from = selected->CurrentItem;
  // The tables from left to right and top to bottom, as a reader of the diagram meets them.
  std::vector<const TDVTable*> order;
  for (const auto& table : tables_)
    if (table.get() != selected) order.push_back(table.get());
  // Tables are ordered by left, then by top. stable_sort keeps the tables_ order for ties.
  // Example: (5,300) comes before (10,50), which comes before (10,200).
  std::stable_sort(order.begin(), order.end(), [](const TDVTable* a, const TDVTable* b) {
    return std::make_pair(a->Left(), a->Top()) < std::make_pair(b->Left(), b->Top());
  });
  for (const TDVTable* table : order) {
    for (const auto& item : table->Items()) {
      // The same rules as a drop of the field on the row.
      if (item->Kind != dvikField || !TypesFit(from->DataType, item->DataType) ||
          LinkExists(selected, table, from, item.get()))
        continue;
      (item->Caption.compare(from->Caption, Qt::CaseInsensitive) == 0 ? sameName : others)
          .push_back(item.get());
    }
  }
  sameName.insert(sameName.end(), others.begin(), others.end());
  return sameName;
}

void TDVWorkArea::LinkCurrentField() {
  auto* selected = dynamic_cast<TDVTable*>(SelectedObject);
  if (!selected || !selected->CurrentItem || selected->CurrentItem->Kind != dvikField) return;
  TDVListItem* from = selected->CurrentItem;
  const std::vector<TDVListItem*> candidates = LinkCandidates();
  // With no candidates the user gets an error naming the field and no dialog.
  if (candidates.empty()) {
    host_.Dialogs().ShowError(this, ErrorCaptionOf(this),
                              StepText(TDVText::NoLinkCandidates, from->QualifiedName()));
    return;
  }
  QStringList texts;
  for (const TDVListItem* item : candidates) texts << item->QualifiedName();
  const int chosen = host_.Dialogs().ChooseLinkTarget(this, from->QualifiedName(), texts);
  setFocus();
  // A negative or out-of-range answer means nothing was chosen.
  if (chosen < 0 || chosen >= static_cast<int>(candidates.size())) return;
  LinkRows(from, candidates[chosen]);
  viewport()->update();
}

void TDVWorkArea::MoveSelectedTable(int dx, int dy) {
  auto* table = dynamic_cast<TDVTable*>(SelectedObject);
  if (!table) return;
  // The table stays inside the area, as a drag of its caption keeps it.
  dx = std::max(-table->Left(), std::min(dx, kAreaSize - table->Left() - table->Width()));
  dy = std::max(-table->Top(), std::min(dy, kAreaSize - table->Top() - table->Height()));
  if (dx == 0 && dy == 0) return;
  const QString name = table->GetAliasOrName();
  host_.ApplyLayoutChange(
      StepText(TDVText::StepMoveTable, name), [&] { table->MoveBy(dx, dy); },
      QStringLiteral("move ") + name);
  ScrollIntoView(table);
  viewport()->update();
}

void TDVWorkArea::ResizeSelectedTable(int dw, int dh) {
  auto* table = dynamic_cast<TDVTable*>(SelectedObject);
  if (!table) return;
  // Width and height are capped at the area's edge; the host records the step under its resize
  // name.
  const int width = std::min(table->Width() + dw, kAreaSize - table->Left());
  const int height = std::min(table->Height() + dh, kAreaSize - table->Top());
  const QString name = table->GetAliasOrName();
  host_.ApplyLayoutChange(
      StepText(TDVText::StepResizeTable, name),
      [&] {
        table->SetWidth(width);
        table->SetHeight(height);
      },
      QStringLiteral("resize ") + name);
  ScrollIntoView(table);
  viewport()->update();
}

void TDVWorkArea::DeleteSelected() {
  TDVFloatObject* object = SelectedObject;
  // The selection is cleared before the table closes or the link asks to be deleted, whatever the
  // call then does.
  SelectedObject = nullptr;
  if (auto* table = dynamic_cast<TDVTable*>(object))
    table->CloseTable();
  else if (auto* link = dynamic_cast<TDVLink*>(object))
    link->ConfirmDelete();
}

void TDVWorkArea::ScrollIntoView(const TDVTable* table) {
  const QRect bounds = table->GetBounds();
  const QSize client = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // Right and bottom are fitted first and left and top after, so a table larger than the view ends
  // with its top-left corner showing. QRect's right is inclusive. Example: right 899, width 400,
  // value 300 gives the value 500.
  if (bounds.right() >= h->value() + client.width())
    h->setValue(bounds.right() + 1 - client.width());
  if (bounds.left() < h->value()) h->setValue(bounds.left());
  if (bounds.bottom() >= v->value() + client.height())
    v->setValue(bounds.bottom() + 1 - client.height());
  if (bounds.top() < v->value()) v->setValue(bounds.top());
}

void TDVWorkArea::FillCommandMenu(QMenu* menu) {
  if (auto* table = dynamic_cast<TDVTable*>(SelectedObject)) {
    TDVListItem* current = table->CurrentItem;
    // Tick and link are offered only when the current row is a field.
    if (current && current->Kind == dvikField) {
      AddCommand(menu, current->Checked ? TDVText::UntickField : TDVText::TickField,
                 QStringLiteral("Space"), [table] { table->ToggleCurrent(); });
      AddCommand(menu, TDVText::LinkTo, QStringLiteral("Ctrl+L"), [this] { LinkCurrentField(); });
    }
    // A check state of 2 offers to untick all; the command sets 0 or 2 from the state at the time
    // it runs.
    AddCommand(menu,
               table->CheckState() == 2 ? TDVText::UnselectAllFields : TDVText::SelectAllFields,
               QString(), [table] { table->CheckAll(table->CheckState() == 2 ? 0 : 2); });
    AddCommand(menu, TDVText::CollapseExpandTable, QString(), [table] { table->ToggleExpanded(); });
    AddCommand(menu, TDVText::UnlinkTable, QString(), [table] { table->UnlinkTable(); });
    AddCommand(menu, TDVText::RenameTable, QString(), [table] { table->StartRename(); });
    AddCommand(menu, TDVText::DeleteTable, QStringLiteral("Del"), [this] { DeleteSelected(); });
    QMenu* move = menu->addMenu(TextOf(TDVText::MoveTable));
    QMenu* size = menu->addMenu(TextOf(TDVText::ResizeTable));
    const std::pair<TDVText, int> moves[] = {{TDVText::MoveLeft, Qt::Key_Left},
                                             {TDVText::MoveRight, Qt::Key_Right},
                                             {TDVText::MoveUp, Qt::Key_Up},
                                             {TDVText::MoveDown, Qt::Key_Down}};
    const TDVText sizes[] = {TDVText::Narrower, TDVText::Wider, TDVText::Shorter, TDVText::Taller};
    // Each arrow's step times kKeyStep serves both menus, so Left moves left and also makes the
    // table narrower.
    for (int i = 0; i < 4; ++i) {
      const QPoint step = ArrowStep(moves[i].second) * kKeyStep;
      const QString arrow = QKeySequence(moves[i].second).toString();
      AddCommand(move, moves[i].first, QStringLiteral("Alt+") + arrow,
                 [this, step] { MoveSelectedTable(step.x(), step.y()); });
      AddCommand(size, sizes[i], QStringLiteral("Alt+Shift+") + arrow,
                 [this, step] { ResizeSelectedTable(step.x(), step.y()); });
    }
  } else if (auto* link = dynamic_cast<TDVLink*>(SelectedObject)) {
    AddCommand(menu, TDVText::Property, QStringLiteral("Enter"),
               [link] { link->ShowProperties(); });
    AddCommand(menu, TDVText::DeleteLink, QStringLiteral("Del"), [this] { DeleteSelected(); });
  }
  // The navigation commands always follow, disabled when their lists are empty.
  if (!menu->isEmpty()) menu->addSeparator();
  AddCommand(menu, TDVText::NextTable, QStringLiteral("Tab"), [this] {
    SelectNextTable(false);
  })->setEnabled(!tables_.empty());
  AddCommand(menu, TDVText::NextLink, QStringLiteral("Ctrl+Down"), [this] {
    SelectNextLink(false);
  })->setEnabled(!links_.empty());
  AddCommand(menu, TDVText::PreviousLink, QStringLiteral("Ctrl+Up"), [this] {
    SelectNextLink(true);
  })->setEnabled(!links_.empty());
}

void TDVWorkArea::ShowCommandMenu() {
  popupMenu_->close();
  popupMenu_->clear();
  FillCommandMenu(popupMenu_);
  QPoint at(0, 0);
  if (auto* table = dynamic_cast<TDVTable*>(SelectedObject))
    at = QPoint(table->Left(), table->Top()) - ScrollPos() + QPoint(10, table->CaptionHeight());
  popupMenu_->popup(viewport()->mapToGlobal(at));
}

}  // namespace dravel
