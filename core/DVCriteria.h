// The rest of the query model: condition trees, the ORDER BY and GROUP BY lists, and the
// comparison operators that conditions use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DVComments.h"
#include "DVModel.h"
#include "DVNameMap.h"
#include "DVScanner.h"

namespace dravel {

enum TDVGroupKind : unsigned char {
  dvgkAll = 0,     // c1 AND c2 ...
  dvgkAny = 1,     // c1 OR c2 ...
  dvgkNone = 2,    // NOT (c1 OR c2 ...)
  dvgkNotAll = 3,  // NOT (c1 AND c2 ...)
};

// "All", "Any", "None", "Not all"; empty for any other value.
std::string GroupKindCaption(int kind);

class TDVCriterion;
class TDVTextOut;

class TDVCriterions : public TDVCollection {
 public:
  // Owner is the condition that holds a sub-group; none for the top-level groups.
  explicit TDVCriterions(TDVCriterion* owner) : owner_(owner) {}
  TDVGroupKind GroupKind = dvgkAll;
  TDVCriterion* Owner() const { return owner_; }
  inline TDVCriterion* Items(int index) const;
  inline TDVCriterion* Add();
  inline TDVCriterion* Insert(int index);
  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  // The conditions of the group as GetSQL writes them, appended to `s`.
  void AppendGroupSQL(std::string& s) const;
  TDVCriterions* AsCriterions() override { return this; }
  // AppendGroupSQL, through the writer of the whole statement.
  void WriteGroup(TDVTextOut& out) const;
  // True when no condition of the group is written (TDVCriterion::WritesNothing).
  bool WritesNothing() const;

 protected:
  std::unique_ptr<TDVCollectionItem> CreateItem() override;

 private:
  TDVCriterion* owner_;
};

// One node of a condition tree: a condition, or a group when its Criterions has items.
class TDVCriterion : public TDVCollectionItem {
 public:
  TDVCriterion();
  ~TDVCriterion() override;

  TDVCriterions& Criterions() const { return criterions_; }
  std::string OperatorName;
  TDVFunctionDefs& Values() const { return values_; }
  TDVFunctionDef& Expression() const { return expression_; }

  void SetParser(TDVSelectParser* parser) override;
  void Assign(const TDVCollectionItem& source) override;
  void Reset() override;
  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  // What GetSQL writes, appended to `s`.
  void AppendSQL(std::string& s) const;
  // True for a condition whose list operator has no value yet (no statement accepts an empty
  // list everywhere) and for a group of such conditions only: they are left out of the text.
  bool WritesNothing() const;
  // AppendSQL, through the writer of the whole statement.
  void Write(TDVTextOut& out) const;

 private:
  mutable TDVCriterions criterions_;
  mutable TDVFunctionDefs values_;
  mutable TDVFunctionDef expression_;
};

TDVCriterion* TDVCriterions::Items(int index) const {
  return static_cast<TDVCriterion*>(Item(index));
}
TDVCriterion* TDVCriterions::Add() {
  return static_cast<TDVCriterion*>(AddItem());
}
TDVCriterion* TDVCriterions::Insert(int index) {
  return static_cast<TDVCriterion*>(InsertItem(index));
}

class TDVWhereItems : public TDVCriterions {
 public:
  TDVWhereItems() : TDVCriterions(nullptr) {}
  void GetSQL(std::string& s) const override;
  using TDVCriterions::GetSQL;
  // GetSQL, appended through the writer of the whole statement.
  void Write(TDVTextOut& out) const;
};

class TDVHavingItems : public TDVCriterions {
 public:
  TDVHavingItems() : TDVCriterions(nullptr) {}
  void GetSQL(std::string& s) const override;
  using TDVCriterions::GetSQL;
  // GetSQL, appended through the writer of the whole statement.
  void Write(TDVTextOut& out) const;
};

// What an item of the GROUP BY or ORDER BY list is beyond its text: bits of TDVStringList::Flags.
enum TDVItemFlag : unsigned char {
  dvifDescending = 1,  // sorted from the greatest value down
  // Any other expression than a column, an output name or a position: its text is written as
  // it stands instead of as a name.
  dvifKept = 2,
  dvifNullsFirst = 4,
  dvifNullsLast = 8,
};

// A plain list of texts that may know the parser for quoting, each with its flags.
class TDVStringList {
 public:
  explicit TDVStringList(TDVSelectParser* parser) : Parser(parser) {}
  virtual ~TDVStringList() = default;
  TDVSelectParser* Parser;
  int Count() const { return static_cast<int>(Strings.size()); }
  const std::string& operator[](int index) const { return Strings[index]; }
  int IndexOf(const std::string& s) const;  // exact
  virtual void Add(const std::string& s) { AddItem(s, 0); }
  void AddItem(const std::string& s, unsigned char flags);
  virtual void Delete(int index);
  virtual void Clear();
  // Each text of the list through `rewrite` (a table renamed, say).
  virtual void RewriteTexts(const std::function<std::string(const std::string&)>& rewrite) {
    for (std::string& text : Strings) text = rewrite(text);
  }
  // The flags of an item (TDVItemFlag); none for an index out of the list.
  unsigned char FlagsOf(int index) const {
    return index >= 0 && index < static_cast<int>(Flags.size()) ? Flags[index] : 0;
  }
  bool IsKept(int index) const { return FlagsOf(index) & dvifKept; }
  // The comments that stood beside an item; none when it has none.
  const TDVComments* CommentsOf(int index) const {
    return index >= 0 && index < static_cast<int>(Comments.size()) && !Comments[index].Empty()
               ? &Comments[index]
               : nullptr;
  }
  // The comments of an item, made when it has none yet.
  TDVComments& CommentsAt(int index);
  std::vector<std::string> Strings;
  std::vector<unsigned char> Flags;  // parallel to Strings
  // Parallel to Strings as far as it goes: the items after its end have no comments.
  std::vector<TDVComments> Comments;

 protected:
  // The items as a clause of the statement: `first` and `second` are its two words.
  void WriteList(const char* first, const char* second, TDVTextOut& out) const;
};

class TDVOrderByItems : public TDVStringList {
 public:
  using TDVStringList::TDVStringList;
  void Add(const std::string& s) override { AddOrder(s, false); }
  // A sorting item; a text that the list held as an expression stays one.
  void AddOrder(const std::string& s, bool descending);
  bool Descending(int index) const { return FlagsOf(index) & dvifDescending; }
  void Assign(const TDVStringList& source);
  void Move(int from, int to);
  // An item of the statement read: `flags` as in Flags; an expression is remembered as one.
  void AddRead(const std::string& s, unsigned char flags);
  // Forgets which texts were expressions (a statement read anew), and the comments of items
  // cleared away.
  void ForgetKeptTexts() {
    keptTexts_.Clear();
    commentsOfText_.clear();
  }
  // Clear and ForgetKeptTexts at once, for a statement read anew: the comments of the items
  // are not kept on the way.
  void ClearForReading() {
    TDVStringList::Clear();
    ForgetKeptTexts();
  }
  // The texts remembered as expressions and with comments are rewritten too.
  void RewriteTexts(const std::function<std::string(const std::string&)>& rewrite) override;
  // A list written anew (the sorting page clears it and adds what it shows) keeps the comments
  // of its items: an item added again with the text of one cleared away takes its comments.
  void Clear() override;
  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  // GetSQL, appended through the writer of the whole statement.
  void Write(TDVTextOut& out) const;

 private:
  // A statement with many sorting expressions fills it anew for every reading: its entries keep
  // their room.
  TDVNameMap<bool> keptTexts_;
  std::unordered_map<std::string, TDVComments> commentsOfText_;
};

// True for a call of `name` with `argCount` arguments that aggregates rows: a function of the
// aggregates list, except MIN and MAX of two arguments or more, which compare their arguments.
bool IsAggregateCall(std::string_view name, int argCount, const TDVWordList& aggregates);

// True for a column that aggregates: a call of an aggregate function, a call with one among its
// arguments, or raw expression text that calls one (SUM(a) + SUM(b)).
bool IsAggregateColumn(const TDVFunctionDef& column, const TDVWordList& aggregates);

// The columns of the GROUP BY that a select list implies, in their order, into `keys`: when an
// aggregate stands beside a column that is none, every column that names a field (not * and
// not a word of the aggregates list); none otherwise. Places without a column are passed over.
void ImpliedGroupColumns(const std::vector<TDVFieldDef*>& columns, const TDVWordList& aggregates,
                         std::vector<const TDVFieldDef*>& keys);

// The key by which the derived GROUP BY and the one read are compared: the table's alias (or
// name) and the column's text, both in upper case, into `key`.
void GroupKey(std::string_view table, std::string_view field, std::string& key);

class TDVGroupByItems : public TDVStringList {
 public:
  using TDVStringList::TDVStringList;
  // Recomputes the list from the select list, then writes it; the read grouping is written as
  // it is.
  virtual void GetSQL(std::string& s);
  std::string GetSQL();
  void Recompute();
  // True while the list is a statement's own grouping, as read (no items: no GROUP BY), which
  // differs from the one its select list implies: it is written instead of the derived one.
  // Set false, the list is derived from the select list again when it is written.
  bool ReadGrouping() const { return readGrouping_; }
  void SetReadGrouping(bool read) { readGrouping_ = read; }
  // GetSQL, appended through the writer of the whole statement; the second form for the columns
  // of the select list in their order (FieldsInOrder), known to the writer already.
  void Write(TDVTextOut& out);
  void Write(TDVTextOut& out, const std::vector<TDVFieldDef*>& columns);
  // Comments of an item of the derived list, by the key of its column (GroupKey): the derived
  // items are made anew each time the list is written, and take them again.
  void KeepComments(const std::string& key, const TDVComments& comments);
  void ForgetComments() { commentsOfKey_.clear(); }
  // The comments kept for the columns of a table follow it to its new alias.
  void RenameCommentKeys(std::string_view oldAlias, std::string_view newAlias);

 private:
  bool readGrouping_ = false;
  std::unordered_map<std::string, TDVComments> commentsOfKey_;
  // Recompute for the columns of the select list in their order.
  void Recompute(const std::vector<TDVFieldDef*>& columns);
  // Of Recompute, kept for their room.
  std::vector<TDVFieldDef*> columns_;
  std::vector<const TDVFieldDef*> keys_;
  TDVNameMap<bool> seen_;
  std::string item_;
  std::string key_;
};

class TDVOperator {
 public:
  std::string Caption;
  int Count = 1;
  std::string Name;
  std::string Relate;
  std::string Prefix;
  std::string Postfix;
  void Assign(const TDVOperator& source) { *this = source; }
  // An operator that takes a parenthesised list of values (IN, NOT IN).
  bool IsList() const { return Count == 1 && !Prefix.empty() && !Postfix.empty(); }
};

class TDVOperators;

// The comparisons a statement may use beyond those a designer offers (its Operators): IS and
// IS NOT between two values, IS [NOT] DISTINCT FROM, and the pattern matches [NOT] GLOB,
// [NOT] REGEXP, [NOT] MATCH (SQLite) and [NOT] ILIKE (PostgreSQL); each takes one value. A
// condition read with one of them keeps it, and is written with it.
const TDVOperators& StatementOperators();
// EXISTS and NOT EXISTS: conditions without an expression, whose one value is a subquery.
inline bool IsExistsCaption(std::string_view caption) {
  return caption == "EXISTS" || caption == "NOT EXISTS";
}
// A comparison with ANY, SOME or ALL of a subquery's rows: "= ANY", "<> ALL" ...
bool IsQuantifiedCaption(std::string_view caption);
// The operator of a condition: one of the parser's Operators by its caption, else one of the
// statement operators; none for neither.
const TDVOperator* FindConditionOperator(const TDVSelectParser& parser, const std::string& caption);

class TDVOperators {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TDVOperator* Items(int index) const { return items_[index].get(); }
  TDVOperator* Add();
  void Clear() { items_.clear(); }
  void Delete(int index) { items_.erase(items_.begin() + index); }
  void Assign(const TDVOperators& source);
  TDVOperator* FindByCaption(const std::string& s) const;
  TDVOperator* FindByName(const std::string& s) const;
  TDVOperator* FindOperator(const std::string& s, bool& partial) const;

 private:
  std::vector<std::unique_ptr<TDVOperator>> items_;
};

}  // namespace dravel
