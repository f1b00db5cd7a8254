// Base classes of every query model object: items that know their parser and the collection
// that holds them, and collections that own their items.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DVComments.h"

namespace dravel {

class TDVSelectParser;
class TDVCollection;
class TDVFunctionDefs;
class TDVFieldDefs;
class TDVTableDef;
class TDVTableDefs;
class TDVJoinDefs;
class TDVCriterions;

class TDVCollectionItem {
 public:
  virtual ~TDVCollectionItem() = default;
  TDVCollectionItem(const TDVCollectionItem&) = delete;
  TDVCollectionItem& operator=(const TDVCollectionItem&) = delete;

  TDVSelectParser* Parser() const { return parser_; }
  virtual void SetParser(TDVSelectParser* parser) { parser_ = parser; }
  // Copies the parser and the comments: a copy of an item stands for it with its notes.
  virtual void Assign(const TDVCollectionItem& source);

  // The comments that stood beside the item in the statement read; they go where it goes and
  // are written beside it. Made on first use: most items have none.
  TDVComments& Comments();
  // The comments, or none when the item has no comment.
  const TDVComments* CommentsIfAny() const {
    return comments_ && !comments_->Empty() ? comments_.get() : nullptr;
  }

  // The collection that holds this item; none for an item that stands alone.
  TDVCollection* Collection() const { return collection_; }
  int Index() const;

  // This item as a table, none when it is no table (what a dynamic_cast would tell, without
  // its cost).
  virtual TDVTableDef* AsTableDef() { return nullptr; }

  // Brings the item back to the state of a new one, the items of its lists kept as spares of
  // those lists: a collection keeps the items it lets go for the items it adds next.
  virtual void Reset() {
    parser_ = nullptr;
    // The comments are emptied, not let go: an item used again for a statement of many
    // comments takes them in the room they kept.
    if (comments_) comments_->Clear();
  }

 protected:
  TDVCollectionItem() = default;
  // The comments of `source` in place of this item's own.
  void AssignComments(const TDVCollectionItem& source);

 private:
  friend class TDVCollection;
  TDVSelectParser* parser_ = nullptr;
  TDVCollection* collection_ = nullptr;
  std::unique_ptr<TDVComments> comments_;
};

class TDVCollection {
 public:
  virtual ~TDVCollection();
  TDVCollection(const TDVCollection&) = delete;
  TDVCollection& operator=(const TDVCollection&) = delete;

  TDVSelectParser* Parser() const { return parser_; }
  virtual void SetParser(TDVSelectParser* parser);

  int Count() const { return static_cast<int>(items_.size()); }
  TDVCollectionItem* Item(int index) const { return items_[index].get(); }
  int IndexOf(const TDVCollectionItem* item) const;
  // Takes the item out of the collection and destroys it.
  virtual void Delete(int index);
  // Moves an item to another place in the list.
  void Move(int from, int to);
  // Destroys every item without the per-item bookkeeping of Delete.
  virtual void Clear() {
    if (!items_.empty()) ClearItems();  // most lists of a model are empty
  }

  // This collection as one of the model's lists, none when it is not one (what a dynamic_cast
  // would tell, without its cost).
  virtual TDVFunctionDefs* AsFunctionDefs() { return nullptr; }
  virtual TDVFieldDefs* AsFieldDefs() { return nullptr; }
  virtual TDVTableDefs* AsTableDefs() { return nullptr; }
  virtual TDVJoinDefs* AsJoinDefs() { return nullptr; }
  virtual TDVCriterions* AsCriterions() { return nullptr; }

 protected:
  TDVCollection() = default;
  virtual std::unique_ptr<TDVCollectionItem> CreateItem() = 0;
  // Called after a new item took its place in the collection.
  virtual void ItemAdded(TDVCollectionItem*) {}
  // Called before an item leaves the collection for good.
  virtual void ItemDeleting(TDVCollectionItem*) {}
  // Called before several items leave at once, in their order: by default ItemDeleting for each.
  virtual void ItemsDeleting(const std::vector<TDVCollectionItem*>& items) {
    for (TDVCollectionItem* item : items) ItemDeleting(item);
  }
  // Takes the items at the given places (ascending, each once) out of the collection and
  // destroys them, as a Delete of each would, in one pass over the list.
  void DeleteItems(const std::vector<int>& indexes);
  // Called after Move changed the order of the items.
  virtual void ItemsMoved() {}
  TDVCollectionItem* AddItem();
  TDVCollectionItem* InsertItem(int index);
  // Clear of a list that holds items.
  void ClearItems();
  // Moves ownership of an item into this collection (the item keeps its data).
  void Adopt(std::unique_ptr<TDVCollectionItem> item) {
    item->collection_ = this;
    items_.push_back(std::move(item));
  }
  std::unique_ptr<TDVCollectionItem> Release(int index);

  std::vector<std::unique_ptr<TDVCollectionItem>> items_;

 private:
  // Takes an item that left the list for good, as a new one, for a later AddItem or InsertItem:
  // a model read again and again reuses its objects instead of making them anew.
  void Keep(std::unique_ptr<TDVCollectionItem> item);
  TDVSelectParser* parser_ = nullptr;
  std::vector<std::unique_ptr<TDVCollectionItem>> spare_;
};

}  // namespace dravel
