/*
 * Maintains the tree of rows behind a criteria editor: each row stands for one condition or group,
 * and its setters write the texts it shows into the linked TDVCriterion's expression nodes as
 * well. Rows are made only through TDVCriterionRows::Add, which constructs a row and then calls
 * Init, because numbering and indent need the row's place in its collection. SyncButtons matches
 * the value texts and buttons to the operator's value count; Layout then sets every button's
 * caption, Left and Width from the host's text metrics. RowTop, PriorRow and NextRow follow the
 * same order as ForEachVisibleRow, going down only into expanded groups.
 */
#include "DVCriterionRows.h"

#include <algorithm>

namespace dravel {

const std::string kBlankText(9, ' ');

namespace {

bool IsSpaceOrControl(char c) {
  // Every byte up to 0x20 counts as blank; bytes of UTF-8 letters are 0x80 or above and never do.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string TrimText(const std::string& s) {
  const auto first = std::find_if_not(s.begin(), s.end(), IsSpaceOrControl);
  // base() of the reverse iterator points one past the last non-blank byte. For example, "  ab \n"
  // gives first at 'a' and last after 'b', which yields "ab"; an all-blank string gives first >=
  // last, which yields an empty string.
  const auto last = std::find_if_not(s.rbegin(), s.rend(), IsSpaceOrControl).base();
  return first < last ? std::string(first, last) : std::string();
}

bool IsBlankText(const std::string& s) {
  return std::all_of(s.begin(), s.end(), IsSpaceOrControl);
}

// --- TDVControl ------------------------------------------------------------------------------

void TDVControl::SetCaption(const std::string& text) {
  std::string caption = text.empty() ? kBlankText : text;
  // The limit counts letters: the text is UTF-8, and a cut inside a letter shows a broken one.
  int letters = 0;
  std::size_t cut = 0;
  for (; cut < caption.size(); ++cut) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so only lead bytes and ASCII bytes start a
    // letter.
    const bool startsALetter = (static_cast<unsigned char>(caption[cut]) & 0xC0) != 0x80;
    // The loop stops at the start of the 31st letter, so 30 letters are kept. For example, 35
    // ASCII characters give cut = 30 and the result is those 30 followed by "...". A two-byte
    // letter counts once.
    if (startsALetter && letters++ == kMaxCaption) break;
  }
  if (cut < caption.size()) caption = caption.substr(0, cut) + "...";
  // Line breaks are replaced after the cut, so they still count as letters toward the limit.
  std::replace(caption.begin(), caption.end(), '\r', ' ');
  std::replace(caption.begin(), caption.end(), '\n', ' ');
  Caption = caption;
}

// --- TDVCriterionRows ------------------------------------------------------------------------

TDVCriterionRows::~TDVCriterionRows() = default;

// A linear search; it returns -1 for a row that is not in this collection.
int TDVCriterionRows::IndexOf(const TDVCriterionRow* row) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].get() == row) return i;
  return -1;
}

TDVCriterionRow* TDVCriterionRows::Add() {
  // The row's constructor is private, so make_unique cannot reach it; this friend collection uses
  // new.
  items_.push_back(std::unique_ptr<TDVCriterionRow>(new TDVCriterionRow(this)));
  TDVCriterionRow* row = items_.back().get();
  // The row numbers and lays itself out, which needs its place in the collection.
  row->Init();
  return row;
}

void TDVCriterionRows::Assign(const TDVCriterionRows& source) {
  // Without this check, Clear would destroy the very rows being copied.
  if (&source == this) return;
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add()->Assign(*source.Items(i));
}

void TDVCriterionRows::Delete(int index) {
  // The index is not checked; erasing the row also destroys all the rows under it.
  items_.erase(items_.begin() + index);
}

void TDVCriterionRows::Clear() {
  items_.clear();
}

// --- TDVCriterionRow: making and copying -----------------------------------------------------

TDVCriterionRow::TDVCriterionRow(TDVCriterionRows* collection)
    : collection_(collection),
      rows_(std::make_unique<TDVCriterionRows>(collection->Panel(), this)) {}

TDVCriterionRow::~TDVCriterionRow() = default;

void TDVCriterionRow::Init() {
  // The texts are set while the row has no buttons, so SetOperator only records the operator and
  // leaves layout for below.
  ResetTexts();
  // Creates the five fixed buttons, from dvbNumber to dvbRightAggregate; SyncButtons then adds one
  // button per value of the operator.
  for (int i = 0; i <= dvbRightAggregate; ++i)
    buttons_.push_back(std::make_unique<TDVControl>(this, i));
  SyncButtons();
  const TDVCriterionRow* parent = ParentRow();
  // The indent grows by one step per level: the root row starts at 15, its children at 30, their
  // children at 45.
  Layout(parent ? parent->Indent() + kIndentStep : kIndentStep);
}

void TDVCriterionRow::ResetTexts() {
  groupCaption_.clear();
  leftAggregate_ = kBlankText;
  SetFieldText(kBlankText);
  rightAggregate_ = kBlankText;
  TDVSelectParser* parser = Panel()->Parser();
  // A new row takes the parser's first operator, or none when the parser is missing or has no
  // operators.
  SetOperator(parser && parser->Operators().Count() > 0 ? parser->Operators().Items(0) : nullptr);
}

void TDVCriterionRow::Assign(const TDVCriterionRow& source) {
  // Texts, operator and values are copied, but the criterion link is not. The operator is copied
  // before SyncButtons so the button count matches it, and the values are copied afterwards so
  // SyncButtons' resize does not change them.
  if (!source.groupCaption_.empty()) SetGroupCaption(source.groupCaption_);
  leftAggregate_ = source.leftAggregate_;
  fieldText_ = source.fieldText_;
  rightAggregate_ = source.rightAggregate_;
  operator_ = source.operator_;
  SyncButtons();
  values_ = source.values_;
  expanded_ = source.expanded_;
  Layout(source.Indent() + kIndentStep);
}

// --- Setters: the row and its condition change together --------------------------------------

void TDVCriterionRow::SetFieldText(const std::string& text) {
  if (text == fieldText_) return;
  fieldText_ = text;
  if (!criterion_) return;
  TDVFunctionDef* target = &criterion_->Expression();
  // With a left aggregate, the expression is a call; the new text replaces all of its arguments
  // with a single one, so SUM(x) becomes SUM(y).
  if (!IsBlankText(leftAggregate_)) {
    target->Args().Clear();
    target = target->Args().Add();
  }
  target->SetText(text);
  target->SetKind(dvekExpression);
}

void TDVCriterionRow::ApplyAggregate(TDVFunctionDef& node, const std::string& oldName,
                                     const std::string& name) {
  // The cases are: blank to name wraps the node; name to name only renames the call and keeps its
  // arguments; name to blank unwraps the call; blank to blank leaves the node alone.
  const bool oldBlank = IsBlankText(oldName);
  if (!IsBlankText(name)) {
    if (oldBlank) {
      // The operand moves into the call: x becomes SUM(x).
      TDVFunctionDef operand;
      // The node is copied out first, because clearing its arguments and adding a new one changes
      // the node itself.
      operand.Assign(node);
      node.Args().Clear();
      node.Args().Add()->Assign(operand);
    }
    node.SetText(name);
    node.SetKind(dvekFunction);
  } else if (!oldBlank) {
    // Only a call with exactly one argument can be unwrapped, so COUNT(a) becomes a; with any
    // other argument count the node is emptied to dvekNone.
    if (node.Args().Count() == 1) {
      TDVFunctionDef operand;
      operand.Assign(*node.Args().Items(0));
      node.Assign(operand);
    } else {
      node.SetText(std::string());
      node.SetKind(dvekNone);
    }
  }
}

void TDVCriterionRow::SetLeftAggregate(const std::string& name) {
  if (name == leftAggregate_) return;
  // The old name is passed before it is overwritten, because the old name decides whether the node
  // is wrapped or unwrapped.
  if (criterion_) ApplyAggregate(criterion_->Expression(), leftAggregate_, name);
  leftAggregate_ = name;
}

void TDVCriterionRow::SetRightAggregate(const std::string& name) {
  if (name == rightAggregate_) return;
  if (criterion_) {
    TDVFunctionDefs& nodes = criterion_->Values();
    // A non-blank aggregate needs a value node to wrap, so one is added; a blank name with no
    // nodes changes nothing in the model.
    if (nodes.Count() == 0 && !IsBlankText(name)) nodes.Add();
    if (nodes.Count() > 0) ApplyAggregate(*nodes.Items(0), rightAggregate_, name);
  }
  rightAggregate_ = name;
}

void TDVCriterionRow::SetValueText(int index, const std::string& text) {
  if (index < 0) return;
  // Missing entries are filled with blanks, so index 2 on an empty list makes three entries.
  if (index >= static_cast<int>(values_.size())) values_.resize(index + 1, kBlankText);
  values_[index] = text;
  if (!criterion_) return;
  TDVFunctionDefs& nodes = criterion_->Values();
  while (nodes.Count() < index + 1) nodes.Add();
  TDVFunctionDef* target = nodes.Items(index);
  // Only the first value sits inside the right aggregate's call.
  if (index == 0 && !IsBlankText(rightAggregate_)) {
    target->Args().Clear();
    target = target->Args().Add();
  }
  target->SetText(text);
  target->SetKind(dvekExpression);
  // A list read from text has one node per entry, while the row shows the whole list as its
  // one value: the typed list replaces all of them.
  if (index == 0 && operator_ && operator_->IsList())
    while (nodes.Count() > 1) nodes.Delete(nodes.Count() - 1);
}

void TDVCriterionRow::SetOperator(const TDVOperator* op) {
  if (op == operator_) return;
  operator_ = op;
  // A null operator only clears the pointer; the model's operator name and the buttons stay as
  // they were.
  if (!op) return;
  if (criterion_) criterion_->OperatorName = op->Caption;
  // While the row is being made it has no buttons yet; it lays itself out once they exist.
  if (!buttons_.empty()) {
    SyncButtons();
    // The button count may have changed, so the row is laid out again at its current indent.
    Layout(Indent());
  }
}

void TDVCriterionRow::SetCriterion(TDVCriterion* criterion) {
  if (criterion == criterion_) return;
  criterion_ = criterion;
  // A newly linked criterion takes the operator name the row already shows.
  if (criterion_ && operator_) criterion_->OperatorName = operator_->Caption;
}

void TDVCriterionRow::SetGroupCaption(const std::string& caption) {
  // A group never turns back into a simple condition.
  if (caption.empty()) return;
  groupCaption_ = caption;
  // A group is expanded as soon as it gets a caption.
  expanded_ = true;
  Layout(Indent());
  // Layout's group branch places only the number and the kind link, so the field and later buttons
  // are hidden here by setting their width to zero.
  for (int i = dvbField; i < ButtonCount(); ++i) buttons_[i]->Width = 0;
}

void TDVCriterionRow::SetExpanded(bool expanded) {
  expanded_ = expanded;
  SyncButtons();
  Layout(Indent());
}

// --- Buttons and layout ----------------------------------------------------------------------

void TDVCriterionRow::SyncButtons() {
  if (!operator_) return;
  // A negative count is treated as 0. For example, an operator with 2 values gives 7 buttons, and
  // switching to an operator with 1 value drops the last button and the last value.
  const int count = std::max(0, operator_->Count);
  if (static_cast<int>(values_.size()) > count) values_.resize(count);
  while (static_cast<int>(values_.size()) < count) values_.push_back(kBlankText);
  while (ButtonCount() > count + dvbFirstValue) buttons_.pop_back();
  while (ButtonCount() < count + dvbFirstValue)
    buttons_.push_back(std::make_unique<TDVControl>(this, ButtonCount()));
}

void TDVCriterionRow::Layout(int x) {
  TDVRowHost* panel = Panel();
  auto extent = [panel](const std::string& s) { return panel->TextExtent(s, true); };
  TDVControl* number = buttons_[dvbNumber].get();
  number->SetCaption(NumberText());
  number->Left = x;
  // The number button is as wide as its bold text plus one row height. For example, at x = 30 with
  // a text extent of 24 it is 44 wide, and the next button starts at 79.
  number->Width = extent(number->Caption) + kRowHeight;
  int next = number->Right() + kButtonGap;

  if (IsGroup()) {
    TDVControl* kind = buttons_[dvbLeftAggregate].get();
    // A collapsed group's kind link shows a single blank; a group's other buttons keep their
    // previous Left and Width.
    kind->SetCaption(expanded_ ? groupCaption_ : " ");
    kind->Left = next;
    kind->Width = extent(kind->Caption);
    return;
  }

  TDVSelectParser* parser = panel->Parser();
  // Aggregate buttons get a width only on a HAVING panel whose parser has aggregates; otherwise
  // they are placed at `next` with width 0 and do not move it.
  const bool aggregates = panel->IsHaving() && parser && parser->Aggregates().Count() > 0;
  auto place = [&](int index, const std::string& caption, bool shown) {
    TDVControl* button = buttons_[index].get();
    button->SetCaption(caption);
    button->Left = next;
    button->Width = shown ? extent(button->Caption) : 0;
    if (shown) next += button->Width + kButtonGap;
  };
  place(dvbLeftAggregate, leftAggregate_, aggregates);
  place(dvbField, fieldText_, true);
  place(dvbOperator, operator_ ? operator_->Caption : " ", true);
  place(dvbRightAggregate, rightAggregate_, aggregates);
  // The words drawn between two values are measured in the regular font and added to the gap that
  // follows each value.
  const int gap = panel->TextExtent(operator_ ? operator_->Relate : " ", false) + kButtonGap;
  for (int i = 0; dvbFirstValue + i < ButtonCount(); ++i) {
    TDVControl* button = buttons_[dvbFirstValue + i].get();
    // A value button without a value (a condition whose operator is unknown) is not shown.
    if (i >= static_cast<int>(values_.size())) {
      button->Left = next;
      button->Width = 0;
      continue;
    }
    button->SetCaption(values_[i]);
    button->Left = next;
    button->Width = extent(button->Caption);
    next += button->Width + gap;
  }
}

std::string TDVCriterionRow::NumberText() const {
  if (IsRoot()) return " ";
  std::string text;
  for (const TDVCriterionRow* row = this; !row->IsRoot(); row = row->ParentRow())
    text = std::to_string(row->Index() + 1) + "." + text;
  return text;
}

void TDVCriterionRow::ShiftButtons(int first, int delta) {
  // A negative `first` is treated as 0; a positive delta moves the buttons left.
  for (int i = std::max(0, first); i < ButtonCount(); ++i) buttons_[i]->Left -= delta;
}

bool TDVCriterionRow::IsWithin(const TDVCriterionRow* row) const {
  // The walk starts at this row, so a row counts as lying within itself.
  for (const TDVCriterionRow* r = this; r; r = r->ParentRow())
    if (r == row) return true;
  return false;
}

// --- Walks in display order ------------------------------------------------------------------

int TDVCriterionRow::RowTop() const {
  int top = 0;
  int found = -1;
  // Counts the visible rows painted before this one, one band each; for example, the third visible
  // row has its top at 40. A row that the walk never reaches, because it is inside a collapsed
  // group, gives -1.
  ForEachVisibleRow(Panel()->Rows(), [&](const TDVCriterionRow* row) {
    if (found >= 0) return;
    if (row == this)
      found = top;
    else
      top += kRowHeight;
  });
  return found;
}

TDVCriterionRow* TDVCriterionRow::PriorRow() const {
  const int index = Index();
  // The first child is painted right under its parent.
  if (index == 0) return ParentRow();
  TDVCriterionRow* row = collection_->Items(index - 1);
  while (row->Expanded() && row->Rows().Count() > 0) row = row->Rows().Last();
  return row;
}

TDVCriterionRow* TDVCriterionRow::NextRow() const {
  // An expanded group with children is followed by its first child; otherwise the walk climbs to
  // the nearest row, this one or an ancestor, that has a next sibling.
  if (expanded_ && rows_->Count() > 0) return rows_->Items(0);
  for (const TDVCriterionRow* row = this; row; row = row->ParentRow()) {
    const int index = row->Index();
    if (index + 1 < row->Collection()->Count()) return row->Collection()->Items(index + 1);
  }
  return nullptr;
}

}  // namespace dravel
