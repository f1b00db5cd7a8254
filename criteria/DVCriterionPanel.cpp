/*
 * Hosts the condition rows of one side of a select, either WHERE or HAVING as chosen at
 * construction, in a scroll area whose content coordinates start at the top of the top-level row
 * collection. InitRows creates the single root group row and fills the group-kind and aggregate
 * menus; it must run before ClearRows, LoadRows or anything else that reads rootRow_. ClearRows,
 * LoadRows and RenameTable change the rows, then refresh the scroll ranges and repaint. Before
 * children of the root are destroyed, ResetButtonsIn drops the panel's pointers into their
 * buttons. Colours, options, dialogs and button style all come from the host given at
 * construction.
 */
#include "DVCriterionPanel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "DVAccessibleCriterionPanel.h"
#include "DVCriterionEditors.h"
#include "DVDialogs.h"
#include "DVPanelParent.h"
#include "DVResourceTexts.h"

namespace dravel {

namespace {

// Menu captions are shown as they are: an ampersand is a character, not a mnemonic.
QString MenuText(const std::string& caption) {
  // Doubling each ampersand stops QMenu from reading it as a mnemonic, so a caption "A&B" becomes
  // "A&&B" and shows as "A&B".
  return QString::fromStdString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TDVCriterionPanel::TDVCriterionPanel(QWidget* owner, bool having, TDVCriteriaHost& host)
    : QAbstractScrollArea(RequireOwner(owner, TDVText::InvalidConditionsParent)),
      rows_(std::make_unique<TDVCriterionRows>(this, nullptr)),
      isHaving_(having),
      host_(host) {
  TDVAccessibleCriterionPanel::Install();
  FillParent(this);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFocusPolicy(Qt::StrongFocus);
  // Below the last row the tab sheet's colour shows, as between the rows.
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setMouseTracking(true);
  viewport()->setAcceptDrops(true);
  // Captions are measured and drawn in Arial at the application's point size; the bold, underlined
  // copy is the one TextExtent uses when asked for bold.
  font_ = QFont(QStringLiteral("Arial"));
  font_.setPointSizeF(QApplication::font().pointSizeF());
  boldFont_ = font_;
  boldFont_.setBold(true);
  boldFont_.setUnderline(true);
  CreateMenus();
  CreateEditors();
}

TDVCriterionPanel::~TDVCriterionPanel() {
  // The pop-ups may outlive the rows by a moment; they must not call back into them.
  editor_->OnExit = nullptr;
  // The field list floats in the component, which may outlive the panel.
  delete fieldList_.data();
}

TDVTreeViewEx* TDVCriterionPanel::FieldList() const {
  return fieldList_.data();
}

void TDVCriterionPanel::CreateMenus() {
  editorMenu_ = new QMenu(this);
  connect(editorMenu_->addAction(TextOf(TDVText::InsertField)), &QAction::triggered, this,
          &TDVCriterionPanel::InsertField);

  rowMenu_ = new QMenu(this);
  // Each row-menu action runs its member command inside Run, so a command that throws
  // EDVCommandError is shown as an error instead of escaping the signal.
  const auto add = [this](TDVText text, void (TDVCriterionPanel::*command)()) {
    connect(rowMenu_->addAction(TextOf(text)), &QAction::triggered, this,
            [this, command] { Run([this, command] { (this->*command)(); }); });
  };
  add(TDVText::AddCondition, &TDVCriterionPanel::AddCondition);
  add(TDVText::MakeComposeCondition, &TDVCriterionPanel::MakeCompose);
  add(TDVText::DeleteCondition, &TDVCriterionPanel::DeleteCondition);
  rowMenu_->addSeparator();
  add(TDVText::ExpandCondition, &TDVCriterionPanel::ToggleExpanded);
  connect(rowMenu_, &QMenu::aboutToHide, this, [this] { viewport()->unsetCursor(); });

  groupKindMenu_ = new QMenu(this);
  connect(groupKindMenu_, &QMenu::triggered, this,
          [this](QAction* item) { Run([this, item] { GroupKindClick(item); }); });
  aggregateMenu_ = new QMenu(this);
  connect(aggregateMenu_, &QMenu::triggered, this,
          [this](QAction* item) { Run([this, item] { AggregateClick(item); }); });
  operatorMenu_ = new QMenu(this);
  // The operator list is rebuilt every time the menu opens, so it follows the parser's current
  // operators; without a parser the previous items stay.
  connect(operatorMenu_, &QMenu::aboutToShow, this, [this] {
    if (!parser_) return;
    operatorMenu_->clear();
    const TDVOperators& operators = parser_->Operators();
    for (int i = 0; i < operators.Count(); ++i)
      operatorMenu_->addAction(MenuText(operators.Items(i)->Caption))->setData(i);
  });
  connect(operatorMenu_, &QMenu::triggered, this,
          [this](QAction* item) { Run([this, item] { OperatorClick(item); }); });
}

// --- Settings of the hosting component -------------------------------------------------------

const TDVPalette& TDVCriterionPanel::Palette() const { return host_.Palette(); }

TDVOptions TDVCriterionPanel::Options() const { return host_.Options(); }

int TDVCriterionPanel::ButtonStyle() const { return host_.Style().ButtonStyle(); }

bool TDVCriterionPanel::RowSelect() const {
  return Options().Contains(dvoRowSelect);
}

TDVDialogs& TDVCriterionPanel::Dialogs() const { return host_.Dialogs(); }

TDVCriterions& TDVCriterionPanel::OwnItems() const {
  // Dereferences parser_ unchecked, so a parser must be set first; LoadRows checks for one before
  // calling this.
  if (isHaving_) return parser_->HavingItems();
  return parser_->WhereItems();
}

int TDVCriterionPanel::TextExtent(const std::string& text, bool bold) const {
  return QFontMetrics(bold ? boldFont_ : font_).horizontalAdvance(QString::fromStdString(text));
}

// --- Rows ------------------------------------------------------------------------------------

void TDVCriterionPanel::InitRows() {
  rows_->Clear();
  rootRow_ = rows_->Add();
  rootRow_->SetGroupCaption(GroupKindCaption(dvgkAll));
  // The current button starts on the root's kind link, which shares the left-aggregate index in
  // group rows.
  currentButton_ = rootRow_->Button(dvbLeftAggregate);
  groupKindMenu_->clear();
  for (int kind = dvgkAll; kind <= dvgkNotAll; ++kind)
    groupKindMenu_->addAction(MenuText(GroupKindCaption(kind)))->setData(kind);
  aggregateMenu_->clear();
  // Only a HAVING panel gets aggregate choices, and only when the parser has some; the first
  // action has an empty caption and no data, ahead of the named aggregates.
  if (isHaving_ && parser_ && parser_->Aggregates().Count() > 0) {
    aggregateMenu_->addAction(QString());
    for (const std::string& name : parser_->Aggregates().Items())
      aggregateMenu_->addAction(MenuText(name))->setData(QString::fromStdString(name));
  }
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::ResetButtonsIn(const TDVCriterionRow* row) {
  // Pop-ups edit buttons of the rows that are about to go.
  editor_->HideQuietly();
  fieldList_->HideQuietly();
  // Only a current button on a row strictly below `row` moves to the root's kind link, because the
  // callers clear `row`'s children but keep `row`: ResetButtonsIn(rootRow_) leaves a button on the
  // root in place but moves one on row 1.2.
  if (currentButton_ && currentButton_->Row()->IsWithin(row) && currentButton_->Row() != row)
    currentButton_ = rootRow_->Button(dvbLeftAggregate);
  // Hovered, dropped-on and active buttons are forgotten whatever row they are on.
  activeButton_ = nullptr;
  dropButton_ = nullptr;
  lookButton_ = nullptr;
}

void TDVCriterionPanel::ClearRows() {
  ResetButtonsIn(rootRow_);
  // Only the children go; the root stays, and so do its buttons.
  rootRow_->Rows().Clear();
  rootRow_->SetGroupCaption(GroupKindCaption(dvgkAll));
  currentButton_ = rootRow_->Button(dvbLeftAggregate);
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::LoadRows() {
  ResetButtonsIn(rootRow_);
  rootRow_->Rows().Clear();
  if (parser_) {
    rootRow_->SetGroupCaption(GroupKindCaption(OwnItems().GroupKind));
    BuildRows(rootRow_->Rows(), OwnItems(), isHaving_);
  }
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::RenameTable(const QString& newName, const QString& oldName) {
  if (newName == oldName) return;
  RenameInRows(*rootRow_, newName.toStdString(), oldName.toStdString());
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::CloseFieldList(bool& allowChange) {
  // With the list hidden, allowChange is left as the caller set it.
  if (!fieldList_->isVisible()) return;
  FieldListExit();
  allowChange = false;
}

void TDVCriterionPanel::OperatorsChanging() {
  // Must be followed by OperatorsChanged once the parser's operators are replaced, so each row
  // takes its new operator back by name.
  ForgetOperators(*rootRow_);
}

void TDVCriterionPanel::OperatorsChanged() {
  RestoreOperators(*rootRow_);
  UpdateScrollRanges();
  viewport()->update();
}

void TDVCriterionPanel::SetActiveButton(TDVControl* button) {
  activeButton_ = button;
  // The row's content top is kept now; it is -1 when the row sits inside a collapsed group.
  activeRowTop_ = button ? button->Row()->RowTop() : 0;
}

// --- Geometry --------------------------------------------------------------------------------

TDVCriterionRow* TDVCriterionPanel::RowAt(int y, int* top) const {
  TDVCriterionRow* found = nullptr;
  int t = 0;
  // Every visible row takes one band of kRowHeight, the root row included. For example, y = 45
  // falls in the third row, which has its top at 40. Any negative y falls in the first row, and a
  // y below the last row gives nullptr.
  ForEachVisibleRow(*rows_, [&](TDVCriterionRow* row) {
    if (found) return;
    if (y < t + kRowHeight) {
      found = row;
      if (top) *top = t;
    }
    t += kRowHeight;
  });
  return found;
}

TDVControl* TDVCriterionPanel::ButtonAt(const TDVCriterionRow* row, int x) const {
  if (!row) return nullptr;
  for (int i = 0; i < row->ButtonCount(); ++i) {
    TDVControl* button = row->Button(i);
    // The test is half-open, so x = Right belongs to the next button; a hidden button has a width
    // of 0 and never matches.
    if (button->Left <= x && x < button->Right()) return button;
  }
  return nullptr;
}

void TDVCriterionPanel::UpdateScrollRanges() {
  int count = 0;
  int width = 0;
  const int suffix = QFontMetrics(font_).horizontalAdvance(TextOf(TDVText::OfFollowingAreMet));
  // Only rows that have buttons count toward the height. For example, 5 such rows give 100 pixels,
  // and in an 80-pixel viewport the range is 0..20.
  ForEachVisibleRow(*rows_, [&](const TDVCriterionRow* row) {
    if (row->ButtonCount() == 0) return;
    ++count;
    // The right edge of what the row draws: its last shown button, and the words after an open
    // group's kind.
    for (int i = row->ButtonCount() - 1; i >= 0; --i) {
      const TDVControl* button = row->Button(i);
      if (button->IsHidden()) continue;
      int right = button->Right();
      // An expanded group draws the "of following are met" words after its kind link, so their
      // width is added to that link's right edge.
      if (row->IsGroup() && row->Expanded() && i == dvbLeftAggregate) right += suffix;
      width = std::max(width, right);
      break;
    }
  });
  const int height = count * kRowHeight;
  const QSize client = viewport()->size();
  verticalScrollBar()->setRange(0, std::max(0, height - client.height()));
  verticalScrollBar()->setPageStep(client.height());
  verticalScrollBar()->setSingleStep(kRowHeight);
  horizontalScrollBar()->setRange(0, std::max(0, width - client.width()));
  horizontalScrollBar()->setPageStep(client.width());
  horizontalScrollBar()->setSingleStep(kIndentStep);
}

void TDVCriterionPanel::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Both ranges depend on the viewport size, so they are recomputed after every resize.
  UpdateScrollRanges();
  update();
  viewport()->update();
}

}  // namespace dravel
