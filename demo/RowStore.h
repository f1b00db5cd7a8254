// The rows of a result, kept compactly: every value of every row one after another in large
// blocks of bytes, each as a kind byte and its bytes (a text as its UTF-8), and one index entry
// per row. Millions of rows of a few short texts take little more than their own bytes, where a
// heap object per cell would take several times as much.
#pragma once

#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dravel::demo {

class TRowStore {
 public:
  TRowStore() = default;
  TRowStore(TRowStore&& other) noexcept;
  TRowStore& operator=(TRowStore&& other) noexcept;
  TRowStore(const TRowStore&) = delete;
  TRowStore& operator=(const TRowStore&) = delete;

  // Appends a row of values; any QVariant keeps its type and value.
  void Append(const QVariantList& row);
  // Appends the rows of `other`, which is left empty.
  void Append(TRowStore&& other);
  qint64 RowCount() const { return qint64(index_.size()); }
  bool IsEmpty() const { return index_.empty(); }
  // The value, as it was appended; an invalid QVariant past the row's end.
  QVariant Value(qint64 row, int column) const;
  // Lets every row go and gives the memory back to the system.
  void Clear();
  // The bytes the store holds: its blocks and its index.
  qint64 Bytes() const;

 private:
  struct TBlock {
    std::unique_ptr<char[]> Bytes;
    std::size_t Size = 0;
    std::size_t Used = 0;
  };
  // Copies an encoded row into the blocks.
  void Put(const char* bytes, std::size_t size);
  const char* RowStart(qint64 row) const;
  std::size_t RowSize(qint64 row) const;

  std::vector<TBlock> blocks_;
  // Per row: its block in the high 24 bits, its offset there in the low 40.
  std::vector<std::uint64_t> index_;
  std::string scratch_;
};

}  // namespace dravel::demo
