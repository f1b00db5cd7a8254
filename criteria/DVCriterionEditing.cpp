// Editing a condition in place: the group-kind, aggregate and operator menus, the text editor
// that grows with its text, and the list of the diagram's tables and fields that inserts names.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include "DVCriterionEditors.h"
#include "DVGlyphs.h"
#include "DVResourceTexts.h"
#include "DVCriterionPanel.h"

namespace dravel {

namespace {

// Room the field list leaves around the longest field name: the images, the indentation and
// the frame.
constexpr int kFieldListExtra = 85;
constexpr int kFieldListMinWidth = 150;
// Room the editor leaves after its widest line.
constexpr int kEditorExtra = 10;

}  // namespace

// Builds the in-place editor and the field list once; both stay hidden until ButtonClick shows the
// editor and InsertField shows the list, and each reports its keys and its loss of focus back to
// the panel through OnKeyDown and OnExit.
void TDVCriterionPanel::CreateEditors() {
  // Parented to the viewport, so its geometry is in viewport coordinates, which is why ButtonClick
  // subtracts the horizontal scroll value from the button's Left.
  editor_ = new TDVMemoEx(viewport());
  editor_->hide();
  editor_->setFont(font_);
  editor_->setToolTip(TextOf(TDVText::InsertFieldHint));
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The editor's own context menu is replaced by the panel's editorMenu_, opened at the click
  // point mapped to global coordinates.
  connect(editor_, &QWidget::customContextMenuRequested, this,
          [this](QPoint p) { editorMenu_->popup(editor_->mapToGlobal(p)); });
  // EditorExit commits the text when the editor loses focus to anything but a popup or another
  // application; HideQuietly turns this off while the panel hides the editor itself.
  editor_->OnExit = [this] { EditorExit(); };
  editor_->OnKeyDown = [this](QKeyEvent* event) { return EditorKeyDown(event); };
  // Every change of text resizes the editor to fit it through EditorChange.
  connect(editor_, &QPlainTextEdit::textChanged, this, &TDVCriterionPanel::EditorChange);

  // The list floats in the component, above the page control and the diagram.
  QWidget* popupParent = host_.PopupParent();
  // Without a popup parent from the host the list floats in the top-level window; InsertField maps
  // its place into whichever parent it got.
  fieldList_ = new TDVTreeViewEx(popupParent ? popupParent : window());
  fieldList_->hide();
  // Starts at the minimum width; FillFieldList widens it to the longest field name before each
  // showing.
  fieldList_->resize(kFieldListMinWidth, fieldList_->sizeHint().height());
  fieldList_->OnExit = [this] { FieldListExit(); };
  fieldList_->OnKeyDown = [this](QKeyEvent* event) { return FieldListKeyDown(event); };
  // A double click inserts the clicked field just as Enter does.
  connect(fieldList_, &QTreeWidget::itemDoubleClicked, this, [this] { FieldListExit(); });
}

// Acts on a click, or Enter, on one of a row's buttons; rowTop is the row's top in viewport
// coordinates and places both the menus, just below the button, and the editor.
void TDVCriterionPanel::ButtonClick(TDVControl* button, int rowTop) {
  TDVCriterionRow* row = button->Row();
  const QPoint at = MenuPoint(button, rowTop);
  if (row->IsGroup()) {
    if (row->Expanded()) {
      groupKindMenu_->popup(at);
    } else {
      // A click on a closed group's link opens it.
      row->SetExpanded(true);
      UpdateScrollRanges();
      viewport()->update();
    }
  } else if (button->Index() == dvbLeftAggregate || button->Index() == dvbRightAggregate) {
    aggregateMenu_->popup(at);
  } else if (button->Index() == dvbOperator) {
    operatorMenu_->popup(at);
  } else if (button->Index() == dvbField || button->Index() >= dvbFirstValue) {
    FillFieldList();
    // Zero-based position in the row's values: the button with index dvbFirstValue + 1 reads
    // Values()[1], or starts empty when the row holds only one value; for the field button the
    // clamp to zero keeps the size_t conversion from starting at a negative number.
    const size_t value = static_cast<size_t>(std::max(0, button->Index() - dvbFirstValue));
    const std::string text = button->Index() == dvbField    ? row->FieldText()
                             : value < row->Values().size() ? row->Values()[value]
                                                            : std::string();
    // Placed over the button, two pixels below the row top and at the button's width; the height
    // is set by EditorChange.
    editor_->setGeometry(button->Left - horizontalScrollBar()->value(), rowTop + 2, button->Width,
                         editor_->height());
    {
      // The editor sizes itself once below, after it has its whole text.
      const QSignalBlocker blocker(editor_);
      editor_->SetText(QString::fromStdString(text));
    }
    // Runs the sizing by hand once, since the blocker kept textChanged from doing it.
    EditorChange();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, typing replaces the old value outright.
    editor_->selectAll();
    viewport()->update();
  }
  viewport()->unsetCursor();
}

// --- Menus -----------------------------------------------------------------------------------

void TDVCriterionPanel::GroupKindClick(QAction* item) {
  // Group-kind items act only on a group's kind button, which sits at the dvbLeftAggregate place;
  // any other or no active button throws EDVCommandError.
  if (!activeButton_ || activeButton_->Index() != dvbLeftAggregate)
    throw EDVCommandError(TextOf(TDVText::NoActiveButton).toStdString());
  TDVCriterionRow* row = activeButton_->Row();
  // The item's data holds the TDVGroupKind value as an int; it sets both the caption drawn on the
  // row and, when the row belongs to a criterion collection, that collection's GroupKind.
  const int kind = item->data().toInt();
  row->SetGroupCaption(GroupKindCaption(kind));
  if (TDVCriterions* criterions = CollectionOf(row))
    criterions->GroupKind = static_cast<TDVGroupKind>(kind);
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::AggregateClick(QAction* item) {
  // Unlike the other menus this accepts any active button: every button except the left aggregate
  // sets the right aggregate.
  if (!activeButton_) throw EDVCommandError(TextOf(TDVText::NoActiveButton).toStdString());
  TDVCriterionRow* row = activeButton_->Row();
  const std::string name = item->data().toString().toStdString();
  if (activeButton_->Index() == dvbLeftAggregate)
    row->SetLeftAggregate(name);
  else
    row->SetRightAggregate(name);
  // The caption's width changed, so the row's buttons are placed again from its indent.
  row->Layout(row->Indent());
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::OperatorClick(QAction* item) {
  if (!activeButton_ || activeButton_->Index() != dvbOperator)
    throw EDVCommandError(TextOf(TDVText::NoActiveButton).toStdString());
  const int position = item->data().toInt();
  // A missing parser or an item position outside the parser's operator list leaves the operator
  // unchanged without an error.
  if (!parser_ || position < 0 || position >= parser_->Operators().Count()) return;
  activeButton_->Row()->SetOperator(parser_->Operators().Items(position));
  UpdateScrollRanges();
  viewport()->update();
}

// --- The editor ------------------------------------------------------------------------------

void TDVCriterionPanel::EditorChange() {
  // Sizes the editor to its text: the height is four pixels of frame and margin plus one
  // lineSpacing per line, the width the widest line plus kEditorExtra; two lines with a
  // lineSpacing of 15 give a height of 34.
  const QFontMetrics metrics(editor_->font());
  QStringList lines = editor_->toPlainText().split(QLatin1Char('\n'));
  // A text ending in a line break has room for the caret on the empty line after it.
  int height = 4;
  int width = 0;
  for (const QString& line : lines) {
    height += metrics.lineSpacing();
    // An empty line is measured as one space so the caret still has room on it.
    width = std::max(width, metrics.horizontalAdvance(line.isEmpty() ? QStringLiteral(" ") : line));
  }
  const int newWidth = width + kEditorExtra;
  const int oldWidth = editor_->width();
  // The height is applied even when the width stays, so added or removed lines always resize the
  // editor.
  editor_->resize(oldWidth, height);
  if (newWidth == oldWidth) return;
  editor_->resize(newWidth, height);
  // Without an active button only the editor is resized and no button place is kept in step.
  if (!activeButton_) return;
  // The button takes the editor's width so that the row's later buttons and the repaints follow
  // the editor's right edge.
  activeButton_->Width = newWidth;
  const int top = activeButton_->Row()->RowTop() - verticalScrollBar()->value();
  const int from = std::max(editor_->geometry().right() + 1,
                            activeButton_->Left - horizontalScrollBar()->value());
  // Repaints from the editor's right edge, or from the button's left if that lies further right,
  // to the viewport's end, over the row in viewport coordinates.
  viewport()->update(from, top, std::max(0, viewport()->width() - from), kRowHeight);
  // The later buttons of the row move by the growth.
  activeButton_->Row()->ShiftButtons(activeButton_->Index() + 1, oldWidth - newWidth);
  viewport()->update(0, top, viewport()->width(), kRowHeight);
}

// Returns true when the key is consumed: Escape and every Enter are, other keys go on to the edit.
bool TDVCriterionPanel::EditorKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CancelEdit();
    return true;
  }
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  // Dropping the keypad flag makes Enter on the number pad behave like Return.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier) {
    EditorExit();
  } else if (modifiers & Qt::ShiftModifier) {
    InsertField();
  } else {
    // Ctrl+Enter (or Alt+Enter) breaks the line at the caret, replacing a selection.
    QTextCursor cursor = editor_->textCursor();
    cursor.insertText(QStringLiteral("\n"));
    editor_->setTextCursor(cursor);
  }
  return true;
}

void TDVCriterionPanel::CancelEdit() {
  // Hiding quietly keeps the focus-out handler from running EditorExit, so the typed text is
  // dropped rather than stored.
  editor_->HideQuietly();
  if (activeButton_) {
    TDVCriterionRow* row = activeButton_->Row();
    // Placing the row again gives back the widths EditorChange gave the button while typing.
    row->Layout(row->Indent());
    viewport()->update();
  }
  setFocus(Qt::OtherFocusReason);
}

void TDVCriterionPanel::EditorExit() {
  // The focus went to the field list: the edit goes on.
  if (fieldList_->isVisible() || !editor_->isVisible()) return;
  editor_->HideQuietly();
  if (!activeButton_) return;
  // Surrounding blanks are trimmed from the CR LF text, and an empty result is stored as
  // kBlankText instead.
  std::string text = TrimText(editor_->Text().toStdString());
  if (text.empty()) text = kBlankText;
  TDVCriterionRow* row = activeButton_->Row();
  const int index = activeButton_->Index();
  // The change to the field or value goes through ApplyChange; any other button index changes
  // nothing.
  ApplyChange([&] {
    if (index == dvbField)
      row->SetFieldText(text);
    else if (index >= dvbFirstValue)
      row->SetValueText(index - dvbFirstValue, text);
  });
  row->Layout(row->Indent());
  UpdateScrollRanges();
  viewport()->update();
  setFocus(Qt::OtherFocusReason);
}

// --- The field list --------------------------------------------------------------------------

void TDVCriterionPanel::FillFieldList() {
  fieldList_->clear();
  // A field name 120 pixels wide gives a list 205 pixels wide; table names do not count, and with
  // no tables the list keeps kFieldListMinWidth.
  int width = kFieldListMinWidth;
  const std::vector<TDVTableFields> tables = host_.TablesAndFields();
  if (!tables.empty()) {
    const TDVGlyphs glyphs(devicePixelRatioF());
    const QIcon tableIcon(glyphs.Pixmap(dvgTable));
    const QIcon fieldIcon(glyphs.Pixmap(dvgField));
    const QFontMetrics metrics(fieldList_->font());
    for (const TDVTableFields& table : tables) {
      auto* node = new QTreeWidgetItem(fieldList_, {table.Table});
      node->setIcon(0, tableIcon);
      for (const QString& field : table.Fields) {
        auto* child = new QTreeWidgetItem(node, {field});
        child->setIcon(0, fieldIcon);
        width = std::max(width, metrics.horizontalAdvance(field) + kFieldListExtra);
      }
    }
  }
  // Every table is shown open, so its fields can be reached without expanding it.
  fieldList_->expandAll();
  // Only the width changes; a height the user set with the grip stays.
  fieldList_->resize(width, fieldList_->height());
}

void TDVCriterionPanel::InsertField() {
  // Places the list under the editor in viewport coordinates: with a viewport 200 high, an editor
  // bottom of 150 and a list 120 high, 271 exceeds 200 and the list goes above the editor's top
  // instead.
  const QRect editor = editor_->geometry();
  QPoint at(editor.left(), editor.bottom() + 1);
  // Above the editor when the panel lacks room below it.
  if (viewport()->height() < editor.bottom() + 1 + fieldList_->height())
    at.setY(editor.top() - fieldList_->height());
  // The list's parent is the popup parent or the window, so the viewport point is mapped into that
  // parent's coordinates.
  fieldList_->move(viewport()->mapTo(fieldList_->parentWidget(), at));
  fieldList_->show();
  fieldList_->raise();
  // The focus moves to the list; EditorExit sees the list visible and keeps the edit open.
  fieldList_->setFocus(Qt::OtherFocusReason);
}

// Builds table.field for insertion: when the scanner quotes identifiers, a part holding a dot is
// wrapped in IdentQuoteChar with that char doubled inside, so with a double quote a.b becomes
// "a.b"; the joined name then passes through the scanner's QuoteName.
std::string TDVCriterionPanel::FieldNameOf(const QString& table, const QString& field) const {
  const TDVSQLScanner* scanner = parser_ ? parser_->Scanner() : nullptr;
  const bool quote = scanner && scanner->GetQuoteIdentifiers();
  const auto part = [&](const QString& name) {
    if (!quote || !name.contains(QLatin1Char('.'))) return name;
    const QString q(QLatin1Char(scanner->IdentQuoteChar()));
    return q + QString(name).replace(q, q + q) + q;
  };
  const std::string name = (part(table) + QLatin1Char('.') + part(field)).toStdString();
  return scanner ? scanner->QuoteName(name) : name;
}

void TDVCriterionPanel::FieldListExit() {
  if (!fieldList_->isVisible()) return;
  const QTreeWidgetItem* node = fieldList_->currentItem();
  // Only a selected leaf under a table is a field; a table, or no selection, inserts nothing but
  // still closes the list.
  if (node && node->isSelected() && node->childCount() == 0 && node->parent()) {
    const std::string name = FieldNameOf(node->parent()->text(0), node->text(0));
    // Replaces the selection; the caret stands right after the inserted name.
    QTextCursor cursor = editor_->textCursor();
    cursor.insertText(QString::fromStdString(name));
    editor_->setTextCursor(cursor);
  }
  // Hidden quietly so its own focus-out does not run this method a second time.
  fieldList_->HideQuietly();
  editor_->setFocus(Qt::OtherFocusReason);
}

bool TDVCriterionPanel::FieldListKeyDown(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // Escape closes the list without inserting and returns to the editor.
      fieldList_->HideQuietly();
      editor_->setFocus(Qt::OtherFocusReason);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FieldListExit();
      return true;
    default:
      return false;
  }
}

}  // namespace dravel
