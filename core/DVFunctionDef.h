// Expression nodes of the query model: names, constants, calls with their arguments and raw
// expression text.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "DVCollection.h"

namespace dravel {

enum TDVExprKind : unsigned char {
  dvekNone = 0,        // plain text, written unchanged
  dvekFunction = 1,    // function call
  dvekField = 2,       // field or other name
  dvekInteger = 3,     // integer constant
  dvekFloat = 4,       // decimal constant
  dvekString = 5,      // string constant
  dvekExpression = 6,  // raw expression text, written as read
  dvekSubquery = 7,    // a nested query in parentheses (Subquery)
};

class TDVFunctionDef;
class TDVSelectParser;
class TDVTableDef;
class TDVTextOut;

class TDVFunctionDefs : public TDVCollection {
 public:
  explicit TDVFunctionDefs(TDVCollectionItem* owner) : owner_(owner) {}
  TDVCollectionItem* Owner() const { return owner_; }
  inline TDVFunctionDef* Items(int index) const;
  inline TDVFunctionDef* Add();
  virtual void GetSQL(std::string& s) const;
  // The items joined by ", ", appended to `s`.
  void AppendSQL(std::string& s) const;
  // Moves every item of another list to the end of this one.
  void TakeItems(TDVFunctionDefs& source);
  TDVFunctionDefs* AsFunctionDefs() override { return this; }
  // AppendSQL, through the writer of the whole statement.
  void Write(TDVTextOut& out) const;

 protected:
  std::unique_ptr<TDVCollectionItem> CreateItem() override;

 private:
  TDVCollectionItem* owner_;
};

// One expression node: a name, a constant, a call with arguments, or raw expression text.
class TDVFunctionDef : public TDVCollectionItem {
 public:
  TDVFunctionDef();
  ~TDVFunctionDef() override;

  const std::string& Text() const { return text_; }
  TDVExprKind Kind() const { return kind_; }
  TDVFunctionDefs& Args() const { return args_; }

  virtual void GetSQL(std::string& s) const;
  std::string GetSQL() const;
  // What GetSQL writes, appended to `s`: the writers of a statement write into one text.
  virtual void AppendSQL(std::string& s) const { AppendNodeSQL(s); }
  virtual void SetText(const std::string& s);
  virtual void SetKind(TDVExprKind k);
  virtual void Clear();
  void SetParser(TDVSelectParser* parser) override;
  void Assign(const TDVCollectionItem& source) override;
  void Reset() override;
  // What Assign does for a node of the same parser that is thrown away afterwards: its
  // arguments move over instead of being copied.
  void TakeNode(TDVFunctionDef& source);

  // The nested query of a node of kind dvekSubquery, owned by the node; none for other kinds.
  // Its Outer() is the query of this node.
  TDVSelectParser* Subquery() const { return query_.get(); }
  // Makes the node a subquery holding `query` (one of NewSubquery of this node's query).
  void SetSubquery(std::unique_ptr<TDVSelectParser> query);
  // A new empty subquery of this node's query, held by the node; none without a parser.
  TDVSelectParser* MakeSubquery();

  // The table whose columns hold this node, through the owners of the argument lists.
  TDVTableDef* OwningTable() const;

  // What AppendSQL writes, through the writer of the whole statement.
  void WriteItem(TDVTextOut& out) const;
  // What SetText and SetKind of a plain node do, with the text moved in, for the nodes a
  // statement is read into: a column's own bookkeeping is left out.
  void Set(std::string text, TDVExprKind kind) {
    text_ = std::move(text);
    kind_ = kind;
  }

 protected:
  void AppendNodeSQL(std::string& s) const;
  void WriteNode(TDVTextOut& out) const;

 private:
  // Assign of the subquery of another node: a copy of its own, read from the other's text.
  void CopySubquery(const TDVFunctionDef& source);
  std::string text_;
  mutable TDVFunctionDefs args_;
  std::unique_ptr<TDVSelectParser> query_;
  TDVExprKind kind_ = dvekNone;
};

TDVFunctionDef* TDVFunctionDefs::Items(int index) const {
  return static_cast<TDVFunctionDef*>(Item(index));
}
TDVFunctionDef* TDVFunctionDefs::Add() {
  return static_cast<TDVFunctionDef*>(AddItem());
}

// The first field name of an expression, depth first: the node itself when it names a field,
// else the first one among its arguments in order; none when the expression names no field.
const TDVFunctionDef* FirstFieldArg(const TDVFunctionDef& node);

}  // namespace dravel
