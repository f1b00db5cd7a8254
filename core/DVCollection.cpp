#include "DVCollection.h"

#include <algorithm>

#include "DVSelectParser.h"

namespace dravel {

int TDVCollectionItem::Index() const {
  return collection_ ? collection_->IndexOf(this) : -1;
}

void TDVCollectionItem::Assign(const TDVCollectionItem& source) {
  parser_ = source.parser_;
  AssignComments(source);
}

void TDVCollectionItem::AssignComments(const TDVCollectionItem& source) {
  if (const TDVComments* comments = source.CommentsIfAny())
    Comments() = *comments;
  else if (comments_)
    comments_->Clear();
}

TDVComments& TDVCollectionItem::Comments() {
  if (!comments_) comments_ = std::make_unique<TDVComments>();
  return *comments_;
}

TDVCollection::~TDVCollection() = default;

void TDVCollection::SetParser(TDVSelectParser* parser) {
  if (parser == parser_) return;
  parser_ = parser;
  for (auto& item : items_) item->SetParser(parser);
}

int TDVCollection::IndexOf(const TDVCollectionItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

TDVCollectionItem* TDVCollection::AddItem() {
  return InsertItem(Count());
}

TDVCollectionItem* TDVCollection::InsertItem(int index) {
  std::unique_ptr<TDVCollectionItem> item;
  if (spare_.empty()) {
    item = CreateItem();
  } else {
    item = std::move(spare_.back());
    spare_.pop_back();
  }
  TDVCollectionItem* raw = item.get();
  raw->collection_ = this;
  // Most lists of a statement hold a few items: room for them is taken at once.
  if (items_.capacity() == 0) items_.reserve(4);
  // Nearly all items go to the end, which needs no room made in the list.
  if (index == Count())
    items_.push_back(std::move(item));
  else
    items_.insert(items_.begin() + index, std::move(item));
  raw->SetParser(parser_);
  ItemAdded(raw);
  return raw;
}

std::unique_ptr<TDVCollectionItem> TDVCollection::Release(int index) {
  std::unique_ptr<TDVCollectionItem> item = std::move(items_[index]);
  items_.erase(items_.begin() + index);
  item->collection_ = nullptr;
  return item;
}

void TDVCollection::Delete(int index) {
  ItemDeleting(items_[index].get());
  // The item is reset once it is out of the list, so that it sees a consistent collection.
  Keep(Release(index));
}

void TDVCollection::DeleteItems(const std::vector<int>& indexes) {
  if (indexes.empty()) return;
  std::vector<TDVCollectionItem*> leaving;
  leaving.reserve(indexes.size());
  for (const int index : indexes) leaving.push_back(items_[index].get());
  ItemsDeleting(leaving);
  // The items that stay move up over the gaps, in their order.
  std::vector<std::unique_ptr<TDVCollectionItem>> gone;
  gone.reserve(indexes.size());
  size_t kept = 0;
  size_t next = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (next < indexes.size() && static_cast<size_t>(indexes[next]) == i) {
      gone.push_back(std::move(items_[i]));
      ++next;
    } else {
      items_[kept++] = std::move(items_[i]);
    }
  }
  items_.resize(kept);
  for (auto& item : gone) {
    item->collection_ = nullptr;
    Keep(std::move(item));
  }
}

void TDVCollection::Keep(std::unique_ptr<TDVCollectionItem> item) {
  item->Reset();
  spare_.push_back(std::move(item));
}

void TDVCollection::Move(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) return;
  std::unique_ptr<TDVCollectionItem> item = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  ItemsMoved();
}

void TDVCollection::ClearItems() {
  std::vector<std::unique_ptr<TDVCollectionItem>> items;
  items.swap(items_);
  for (auto& item : items) item->collection_ = nullptr;
  const size_t cleared = items.size();
  // The last item goes first, so that the items come back in their order (the spares are taken
  // from the back): a list read again walks its memory in the same direction.
  for (auto it = items.rbegin(); it != items.rend(); ++it) Keep(std::move(*it));
  // Many more spares than this list held are let go, so that a very long statement does not
  // hold its objects for ever; lists of one size keep theirs.
  constexpr size_t kKeptSpares = 64;
  if (spare_.size() > kKeptSpares && cleared * 4 < spare_.size())
    spare_.resize(std::max(kKeptSpares, cleared * 2));
  // The room of the list stays too.
  items.clear();
  if (items_.empty()) items_.swap(items);
}

}  // namespace dravel
