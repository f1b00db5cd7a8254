// A diagram table under the mouse and the keyboard: caption buttons and check box, current row,
// hints, field drags, navigation, incremental search, caption menu and renaming.
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include "DVDialogs.h"
#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVResourceTexts.h"

namespace dravel {

namespace {
// Width of the glyph at each end of the button strip; it splits the strip into three zones for
// ButtonAt.
constexpr int kGlyphWidth = 12;
}

// Maps a surface point to a caption button: -1 outside the strip, 0 at the left end, 2 at the
// right end, 1 between. For example, with the strip at left 100 and width 40, x below 113 gives 0,
// x above 126 gives 2, and 113 to 126 gives 1. The indices match kHints in MouseMove and the
// actions in MouseUp: expand or collapse, unlink, close.
int TDVTable::ButtonAt(QPoint surfacePoint) const {
  const QRect strip = ToSurface(GetButtonsRect());
  if (!strip.contains(surfacePoint)) return -1;
  const int x = surfacePoint.x();
  if (x < strip.left() + kGlyphWidth + 1) return 0;
  if (x > strip.left() + strip.width() - kGlyphWidth - 2) return 2;
  return 1;
}

void TDVTable::RedrawButton(int index, int state) {
  // Buttons are drawn in paint like everything else; their looks are kept until changed.
  if (index < 0 || index > 2 || buttonStates_[index] == state) return;
  buttonStates_[index] = state;
  Invalidate(GetButtonsRect());
}

TDVListItem* TDVTable::RowAt(int y) const {
  // Like ItemAt, but the row half hidden below the last visible one counts too.
  const int last = std::min(TopRow() + VisibleRows() + 1, ItemCount());
  // Scans from the top row to one past the visible ones and takes the first row whose bottom lies
  // below y. A y above the top row still yields the top row, because only bottoms are compared.
  for (int i = TopRow(); i < last; ++i) {
    const QRect rect = GetRowRect(Item(i));
    if (rect.top() + rect.height() > y) return Item(i);
  }
  return nullptr;
}

void TDVTable::ToggleCurrent() {
  if (!CurrentItem) return;
  // SetChecked makes the user change and notifies; UpdateChecked then quietly sets the resulting
  // mark again.
  CurrentItem->SetChecked(!CurrentItem->Checked);
  CurrentItem->UpdateChecked(CurrentItem->Checked);
}

void TDVTable::ToggleExpanded() {
  // The step's text is chosen before the flip, so it names the action being done rather than the
  // state reached.
  const TDVText step = Expanded() ? TDVText::StepCollapseTable : TDVText::StepExpandTable;
  WorkArea()->Host().ApplyLayoutChange(StepText(step, GetAliasOrName()),
                                       [this] { SetExpanded(!Expanded()); });
}

void TDVTable::MouseDown(const TDVMouseMessage& message, std::uint8_t hitCode) {
  switch (hitCode) {
    case dvhtCheckBox:
      // A full box (2) clears every row; an empty or partial box checks every row.
      CheckAll(CheckState() == 2 ? 0 : 2);
      break;
    case dvhtButtons:
      PressedButton = ButtonAt(message.Pos);
      RedrawButton(PressedButton, 0);
      break;
    case dvhtClient: {
      // Both the old and the new current row are repainted; the new one is null when the press is
      // below the last row.
      if (CurrentItem) WorkArea()->Surface()->update(GetRowRect(CurrentItem));
      CurrentItem = RowAt(message.Pos.y());
      if (CurrentItem) WorkArea()->Surface()->update(GetRowRect(CurrentItem));
      break;
    }
    default:
      break;
  }
  TDVFloatObject::MouseDown(message, hitCode);
}

void TDVTable::MouseMove(const TDVMouseMessage& message, std::uint8_t hitCode) {
  // Cleared on every move so the hint only describes what is under the mouse now.
  Hint.clear();
  const bool leftDown = message.Buttons & Qt::LeftButton;
  switch (hitCode) {
    case dvhtButtons: {
      if (!Selected()) break;
      const int button = ButtonAt(message.Pos);
      static const TDVText kHints[] = {TDVText::CollapseExpandTable, TDVText::UnlinkTable,
                                       TDVText::CloseTable};
      if (button >= 0) Hint = TextOf(kHints[button]);
      if (button != HotButton) {
        if (HotButton >= 0) RedrawButton(HotButton, 1);
        HotButton = button;
      }
      // With no press, the button under the mouse is drawn hot. During a press, the pressed button
      // looks pressed only while the mouse is over it, so dragging off it and releasing does
      // nothing.
      if (PressedButton < 0)
        RedrawButton(HotButton, 2);
      else
        RedrawButton(PressedButton, button == PressedButton ? 0 : 1);
      break;
    }
    case dvhtClient:
      // A drag starts only past the check-mark column, which is RowHeight wide from the row's left
      // edge. Presses in that column are left to MouseUp to toggle the mark.
      if (CurrentItem && CurrentItem->Kind == dvikField && leftDown &&
          message.Pos.x() > GetRowRect(CurrentItem).left() + RowHeight()) {
        // Painted at once so the surface is current before the drag starts.
        WorkArea()->Surface()->repaint();
        WorkArea()->BeginFieldDrag(message.Pos);
      } else if (const TDVListItem* row = RowAt(message.Pos.y())) {
        // The hint reads like "caption (type)".
        Hint = row->Caption + " (" + row->GetTypeName() + ")";
      }
      break;
    case dvhtCheckBox:
      if (!leftDown)
        Hint = TextOf(CheckState() == 2 ? TDVText::UnselectAllFields : TDVText::SelectAllFields);
      break;
    case dvhtCaption:
      if (!leftDown) Hint = TextOf(TDVText::DoubleClickToEditAlias);
      break;
    default:
      break;
  }
  TDVFloatObject::MouseMove(message, hitCode);
}

void TDVTable::MouseUp(const TDVMouseMessage& message, std::uint8_t hitCode) {
  if (hitCode == dvhtButtons) {
    const int pressed = PressedButton;
    // Cleared before the redraw, so the button returns to its normal look whether or not the
    // release is on it.
    PressedButton = -1;
    RedrawButton(pressed, 1);
    // An action runs only when the release is on the same button that was pressed.
    if (pressed >= 0 && ButtonAt(message.Pos) == pressed) {
      if (pressed == 2) {
        CloseTable();  // the table may be gone now
        return;
      }
      if (pressed == 1) {
        UnlinkTable();
      } else {
        ToggleExpanded();
      }
    }
  } else if (hitCode == dvhtClient) {
    TDVListItem* row = RowAt(message.Pos.y());
    // Toggles only when the release is in the check-mark column of the row that MouseDown made
    // current.
    if (row && row == CurrentItem && row->Kind == dvikField) {
      const QRect rect = GetRowRect(row);
      if (message.Pos.x() >= rect.left() && message.Pos.x() < rect.left() + RowHeight())
        ToggleCurrent();
    }
  }
  TDVFloatObject::MouseUp(message, hitCode);
}

void TDVTable::MouseLeave(const TDVMouseMessage&, std::uint8_t hitCode) {
  if (hitCode == dvhtButtons && Selected() && HotButton != -1) {
    RedrawButton(HotButton, 1);
    HotButton = -1;
  }
}

void TDVTable::DblClick(const TDVMouseMessage&, std::uint8_t hitCode) {
  if (hitCode == dvhtCaption)
    StartRename();
  else if (hitCode == dvhtClient)
    ToggleCurrent();
}

void TDVTable::FillPopupMenu(QMenu* menu, int, int, std::uint8_t hitCode) {
  if (hitCode != dvhtCaption) return;
  QObject::connect(menu->addAction(TextOf(TDVText::DeleteTable)), &QAction::triggered,
                   [this] { CloseTable(); });
  menu->addSeparator();
  QObject::connect(menu->addAction(TextOf(TDVText::RenameTable)), &QAction::triggered,
                   [this] { StartRename(); });
}

void TDVTable::MakeCurrent(int target) {
  // The target must be a valid row index. For example, with TopRow 10 and VisibleRows 5, bottom is
  // 15. A target of 17 scrolls by 3, so rows 13 to 17 show. A target of 8 scrolls by -2.
  const int current = CurrentItem ? IndexOf(CurrentItem) : -1;
  if (target == current) return;
  QScrollBar* bar = WorkArea()->RowScrollBar();
  const int bottom = TopRow() + VisibleRows();
  // Scrolling goes through the row scroll bar, whose change handler scrolls the rows; a table
  // whose scroll bar is not in use scrolls itself.
  int scrollBy = 0;
  if (target >= bottom)
    scrollBy = target - bottom + 1;
  else if (target < TopRow())
    scrollBy = target - TopRow();
  if (scrollBy != 0) {
    if (Selected() && bar->isVisible())
      bar->setValue(bar->value() + scrollBy);
    else
      ScrollTo(TopRow() + scrollBy);
  }
  // The old row's rectangle is taken after scrolling, so the repaint covers where it now stands.
  if (CurrentItem) WorkArea()->Surface()->update(GetRowRect(CurrentItem));
  CurrentItem = Item(target);
  WorkArea()->Surface()->update(GetRowRect(CurrentItem));
}

void TDVTable::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TDVFloatObject::KeyDown(key, modifiers);
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    ToggleCurrent();
    return;
  }
  // Letters and digits only. Qt's key codes for these equal their ASCII codes, so the gap between
  // 9 and A is skipped.
  if (key >= Qt::Key_0 && key <= Qt::Key_Z && !(key > Qt::Key_9 && key < Qt::Key_A)) {
    TDVWorkArea* workArea = WorkArea();
    TDVEdit* search = workArea->SearchEdit();
    const QRect bounds = ToSurface(GetBounds());
    // The search box opens just below the table's bounds.
    search->move(bounds.left(), bounds.bottom() + 2);
    // The box stands on the work area's background and takes its colours, so that it reads as
    // part of the diagram rather than as a form's field.
    const QPalette& ground = workArea->Surface()->palette();
    QPalette palette = search->palette();
    palette.setColor(QPalette::Base, ground.color(QPalette::Window));
    palette.setColor(QPalette::Text, ground.color(QPalette::WindowText));
    search->setPalette(palette);
    workArea->SetSearchTable(this);
    // The first key becomes the box's text, with the cursor at its end so typing continues it.
    // SearchKeyUp then matches it at once.
    search->setText(QString(QChar(key)).toLower());
    search->setCursorPosition(search->text().size());
    search->show();
    search->setFocus();
    SearchKeyUp(key);
    return;
  }
  if (ItemCount() == 0) return;
  const int current = CurrentItem ? IndexOf(CurrentItem) : -1;
  int target = current;
  switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down: target = current + 1; break;
    case Qt::Key_Left:
    case Qt::Key_Up: target = current - 1; break;
    // Paging moves one row less than a page, so one row stays in view.
    case Qt::Key_PageUp: target = current - (VisibleRows() - 1); break;
    case Qt::Key_PageDown: target = current + (VisibleRows() - 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = ItemCount() - 1; break;
    default: return;
  }
  // With no current row, any navigation key lands on the top visible row, Home and End included.
  if (!CurrentItem) target = TopRow();
  // Clamped to the list, so Down on the last row leaves the current row where it is.
  target = std::max(0, std::min(target, ItemCount() - 1));
  MakeCurrent(target);
  WorkArea()->Surface()->repaint();
}

void TDVTable::SearchKeyUp(int key) {
  TDVEdit* search = WorkArea()->SearchEdit();
  // Keys that finish or leave the search hide the box without moving the current row.
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      search->hide();
      return;
    default:
      break;
  }
  const QString wanted = search->text().toUpper();
  // Case-insensitive prefix match; the first row that matches from the top becomes current. With
  // no match, the current row stays.
  for (int i = 0; i < ItemCount(); ++i) {
    if (Item(i)->Caption.toUpper().startsWith(wanted)) {
      MakeCurrent(i);
      return;
    }
  }
}

void TDVTable::StartRename() {
  TDVWorkArea* workArea = WorkArea();
  // Nothing happens unless some object is selected; otherwise the selection moves to this table.
  if (!workArea->SelectedObject) return;
  if (workArea->SelectedObject != this) {
    workArea->SelectedObject->SetSelected(false);
    workArea->SelectedObject = this;
    SetSelected(true);
  }
  QLineEdit* edit = workArea->AliasEdit();
  const QRect rect = ToSurface(GetCaptionTextRect());
  edit->setGeometry(rect.left(), rect.top() + 1, rect.width(), rect.height());
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base,
                   workArea->Host().Palette().ActiveCaption().resolve(workArea->palette()));
  edit->setPalette(palette);
  edit->setText(GetAliasOrName());
  edit->show();
  edit->setFocus();
}

bool TDVTable::CommitAlias(const QString& text) {
  TDVWorkArea* workArea = WorkArea();
  const QString old = GetAliasOrName();
  for (const auto& table : workArea->Tables()) {
    // Names are compared as shown, alias or table name, so two tables can never show the same
    // caption.
    if (table.get() != this && table->GetAliasOrName() == text) {
      workArea->Host().Dialogs().ShowError(workArea, ErrorCaptionOf(workArea),
                                                 AliasExistsMessage(text));
      return false;
    }
  }
  // Typing the table's own name clears the alias, so the caption falls back to the name.
  QString alias = text == TableName ? QString() : text;
  // Dots are removed because rows are named alias.field.
  alias.remove(QLatin1Char('.'));
  workArea->Host().ApplyChange(StepText(TDVText::StepRenameTable, old, alias.isEmpty() ? TableName : alias), [&] {
    SetAlias(alias);
    Invalidate(GetBounds());
    // Listeners get the old shown name so they can rename what refers to it.
    if (workArea->OnAliasChanged) workArea->OnAliasChanged(this, old);
  });
  return true;
}

}  // namespace dravel
