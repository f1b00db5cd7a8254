// The rows of a criteria editor: one row per condition or group of the WHERE (HAVING) tree, each
// made of clickable texts ("buttons") whose captions and places are measured here. Every edit of
// a row goes straight into the condition it stands for, so the SQL text always follows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DVSelectParser.h"

namespace dravel {

class TDVCriterionRow;
class TDVCriterionRows;

constexpr int kRowHeight = 20;
constexpr int kIndentStep = 15;
// Room to the right of every button.
constexpr int kButtonGap = 5;
// Captions longer than this are cut and end in "...".
constexpr int kMaxCaption = 30;

// Button indices: the same in every row.
enum : int {
  dvbNumber = 0,
  dvbLeftAggregate = 1,  // a group row's kind link has this index too
  dvbField = 2,
  dvbOperator = 3,
  dvbRightAggregate = 4,
  dvbFirstValue = 5,
};

// Nine blanks keep an empty text wide enough to be clicked.
extern const std::string kBlankText;
// Empty after removing spaces and control characters at both ends.
bool IsBlankText(const std::string& s);
std::string TrimText(const std::string& s);

// What the rows need of the control that shows them.
class TDVRowHost {
 public:
  virtual ~TDVRowHost() = default;
  virtual TDVSelectParser* Parser() const = 0;
  virtual bool IsHaving() const = 0;
  // Pixel width of a text in the drawing font: bold + underline for captions, regular for the
  // words drawn between two values.
  virtual int TextExtent(const std::string& text, bool bold) const = 0;
  // The rows a host shows; top-level collection.
  virtual TDVCriterionRows& Rows() = 0;
};

// One clickable text of a row. A width of 0 hides it from painting, the mouse and the keyboard.
class TDVControl {
 public:
  TDVControl(TDVCriterionRow* row, int index) : row_(row), index_(index) {}
  TDVCriterionRow* Row() const { return row_; }
  int Index() const { return index_; }
  bool IsHidden() const { return Width == 0; }
  int Right() const { return Left + Width; }
  // Empty text shows the blank placeholder; long text is cut; line breaks show as blanks.
  void SetCaption(const std::string& text);

  std::string Caption;
  int Left = 0;
  int Width = 0;

 private:
  TDVCriterionRow* row_;
  int index_;
};

class TDVCriterionRows {
 public:
  TDVCriterionRows(TDVRowHost* panel, TDVCriterionRow* parentRow)
      : panel_(panel), parentRow_(parentRow) {}
  ~TDVCriterionRows();
  TDVCriterionRows(const TDVCriterionRows&) = delete;
  TDVCriterionRows& operator=(const TDVCriterionRows&) = delete;

  TDVRowHost* Panel() const { return panel_; }
  TDVCriterionRow* ParentRow() const { return parentRow_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TDVCriterionRow* Items(int index) const { return items_[index].get(); }
  TDVCriterionRow* Last() const { return items_.empty() ? nullptr : items_.back().get(); }
  int IndexOf(const TDVCriterionRow* row) const;
  TDVCriterionRow* Add();
  // Rows that show what the source rows show (no model links).
  void Assign(const TDVCriterionRows& source);
  void Delete(int index);
  void Clear();

 private:
  TDVRowHost* panel_;
  TDVCriterionRow* parentRow_;
  std::vector<std::unique_ptr<TDVCriterionRow>> items_;
};

class TDVCriterionRow {
 public:
  ~TDVCriterionRow();
  TDVCriterionRow(const TDVCriterionRow&) = delete;
  TDVCriterionRow& operator=(const TDVCriterionRow&) = delete;

  TDVCriterionRows& Rows() const { return *rows_; }
  TDVCriterionRows* Collection() const { return collection_; }
  TDVCriterionRow* ParentRow() const { return collection_->ParentRow(); }
  TDVRowHost* Panel() const { return collection_->Panel(); }
  int Index() const { return collection_->IndexOf(this); }
  bool IsRoot() const { return !ParentRow(); }
  bool IsGroup() const { return !groupCaption_.empty(); }

  const std::string& FieldText() const { return fieldText_; }
  const std::string& LeftAggregate() const { return leftAggregate_; }
  const std::string& RightAggregate() const { return rightAggregate_; }
  const TDVOperator* Operator() const { return operator_; }
  const std::vector<std::string>& Values() const { return values_; }
  // Replaces the value texts without touching the model.
  void SetValues(std::vector<std::string> values) { values_ = std::move(values); }
  bool Expanded() const { return expanded_; }
  const std::string& GroupCaption() const { return groupCaption_; }
  TDVCriterion* Criterion() const { return criterion_; }
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  TDVControl* Button(int index) const { return buttons_[index].get(); }
  TDVControl* LastButton() const { return buttons_.empty() ? nullptr : buttons_.back().get(); }

  void Assign(const TDVCriterionRow& source);
  void SetFieldText(const std::string& text);
  void SetLeftAggregate(const std::string& name);
  void SetRightAggregate(const std::string& name);
  void SetValueText(int index, const std::string& text);
  void SetOperator(const TDVOperator* op);
  void SetCriterion(TDVCriterion* criterion);
  void SetGroupCaption(const std::string& caption);
  void SetExpanded(bool expanded);

  void SyncButtons();
  void Layout(int x);
  std::string NumberText() const;
  int Indent() const { return buttons_.empty() ? 0 : buttons_[0]->Left; }
  // Content y of the row's top; -1 inside a collapsed group.
  int RowTop() const;
  // The visible rows painted directly above and below; none at either end.
  TDVCriterionRow* PriorRow() const;
  TDVCriterionRow* NextRow() const;
  // Subtracts delta from Left of every button from `first` on.
  void ShiftButtons(int first, int delta);
  // Whether this row lies in `row` or under it, at any depth.
  bool IsWithin(const TDVCriterionRow* row) const;

 private:
  friend class TDVCriterionRows;
  explicit TDVCriterionRow(TDVCriterionRows* collection);
  void Init();
  void ResetTexts();
  // The aggregate rules shared by the left operand and the first value.
  void ApplyAggregate(TDVFunctionDef& node, const std::string& oldName, const std::string& name);

  TDVCriterionRows* collection_;
  std::unique_ptr<TDVCriterionRows> rows_;
  std::string fieldText_;
  std::string leftAggregate_;
  std::string rightAggregate_;
  const TDVOperator* operator_ = nullptr;
  std::vector<std::string> values_;
  bool expanded_ = false;
  std::vector<std::unique_ptr<TDVControl>> buttons_;
  std::string groupCaption_;
  TDVCriterion* criterion_ = nullptr;
};

// The visible rows in display order, starting with the first top-level row.
template <typename F>
void ForEachVisibleRow(const TDVCriterionRows& rows, F&& f) {
  for (int i = 0; i < rows.Count(); ++i) {
    TDVCriterionRow* row = rows.Items(i);
    f(row);
    if (row->Expanded()) ForEachVisibleRow(row->Rows(), f);
  }
}

// One level of the model turned into rows.
void BuildRows(TDVCriterionRows& rows, const TDVCriterions& criterions, bool having);
// Around a replacement of the parser's operators: rows let go of their operators, remembering
// their names, and take the new ones by name afterwards.
void ForgetOperators(TDVCriterionRow& row);
void RestoreOperators(TDVCriterionRow& row);
// Carries a table's new name into the texts of every condition under the row.
void RenameInRows(TDVCriterionRow& row, const std::string& newName, const std::string& oldName);

}  // namespace dravel
