/*
 * Holds result rows as encoded bytes in a growing list of blocks, with one 64-bit index entry per
 * row naming its block and offset. Append encodes a row into scratch_, and Put copies it into the
 * last block with room. Value finds the row through the index and decodes values in order up to
 * the column asked. Each row is its column count, then each value as a kind byte and its payload.
 */
#include "RowStore.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace dravel::demo {

namespace {

// Blocks grow from small, for a statement that gives a few rows at a time, to large.
constexpr std::size_t kFirstBlock = 4096;
// Doubling stops here: blocks are 4096, 8192 and so on up to 1048576 bytes, and a row larger than
// the next block gets a block of its own size.
constexpr std::size_t kLargestBlock = std::size_t(1) << 20;
// An index entry holds the block number above the low 40 bits and the offset in the block below
// them: block 2, offset 100 is (2 << 40) | 100.
constexpr int kOffsetBits = 40;

enum TKind : unsigned char {
  kNull,    // the value's type follows as a number
  kInt,     // four bytes
  kLong,    // eight bytes
  kDouble,  // eight bytes
  kFalse,
  kTrue,
  kText,   // length, then UTF-8
  kBytes,  // length, then the bytes
  kOther,  // length, then the value as QDataStream writes it
};

// Seven bits per byte, low bits first, with the high bit set on every byte but the last: 300 is
// written as 0xAC 0x02.
void PutNumber(std::string& out, std::uint64_t n) {
  while (n >= 0x80) {
    out.push_back(char(n | 0x80));
    n >>= 7;
  }
  out.push_back(char(n));
}

std::uint64_t GetNumber(const char*& p) {
  std::uint64_t n = 0;
  int shift = 0;
  for (;;) {
    const auto byte = static_cast<unsigned char>(*p++);
    n |= std::uint64_t(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return n;
    shift += 7;
  }
}

template <typename T>
void PutRaw(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Read with memcpy because a value in a row may start at any byte, not on an aligned address.
template <typename T>
T GetRaw(const char*& p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  p += sizeof value;
  return value;
}

void PutBytes(std::string& out, TKind kind, const char* bytes, std::size_t size) {
  out.push_back(char(kind));
  PutNumber(out, size);
  out.append(bytes, size);
}

void Encode(std::string& out, const QVariant& value) {
  if (value.isNull()) {
    out.push_back(char(kNull));
    // The null's type is kept so that Decode gives back a null of the same type; an invalid type
    // is written as 0.
    PutNumber(out, std::uint64_t(value.typeId() < 0 ? 0 : value.typeId()));
    return;
  }
  switch (value.typeId()) {
    case QMetaType::Int:
      out.push_back(char(kInt));
      PutRaw(out, value.toInt());
      return;
    case QMetaType::LongLong:
      out.push_back(char(kLong));
      PutRaw(out, value.toLongLong());
      return;
    case QMetaType::Double:
      out.push_back(char(kDouble));
      PutRaw(out, value.toDouble());
      return;
    case QMetaType::Bool:
      out.push_back(char(value.toBool() ? kTrue : kFalse));
      return;
    case QMetaType::QString: {
      const QByteArray utf8 = value.toString().toUtf8();
      PutBytes(out, kText, utf8.constData(), std::size_t(utf8.size()));
      return;
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      PutBytes(out, kBytes, bytes.constData(), std::size_t(bytes.size()));
      return;
    }
    default: {
      QByteArray bytes;
      QDataStream stream(&bytes, QIODevice::WriteOnly);
      stream << value;
      PutBytes(out, kOther, bytes.constData(), std::size_t(bytes.size()));
      return;
    }
  }
}

// Reads one value and moves past it; `decode` false only moves past it.
QVariant Decode(const char*& p, bool decode) {
  const auto kind = static_cast<TKind>(*p++);
  switch (kind) {
    case kNull: {
      const auto type = int(GetNumber(p));
      // Type 0 gives an invalid QVariant, and when only skipping no value is built.
      return decode && type ? QVariant(QMetaType(type)) : QVariant();
    }
    case kInt:
      return QVariant(GetRaw<int>(p));
    case kLong:
      return QVariant(GetRaw<qlonglong>(p));
    case kDouble:
      return QVariant(GetRaw<double>(p));
    case kFalse:
      return QVariant(false);
    case kTrue:
      return QVariant(true);
    case kText:
    case kBytes:
    case kOther: {
      const auto size = qsizetype(GetNumber(p));
      const char* bytes = p;
      p += size;
      if (!decode) return QVariant();
      if (kind == kText) return QVariant(QString::fromUtf8(bytes, size));
      if (kind == kBytes) return QVariant(QByteArray(bytes, size));
      QVariant value;
      QDataStream stream(QByteArray::fromRawData(bytes, size));
      stream >> value;
      return value;
    }
  }
  return QVariant();
}

}  // namespace

// The source's vectors are cleared so that it is left holding no rows.
TRowStore::TRowStore(TRowStore&& other) noexcept
    : blocks_(std::move(other.blocks_)), index_(std::move(other.index_)) {
  other.blocks_.clear();
  other.index_.clear();
}

TRowStore& TRowStore::operator=(TRowStore&& other) noexcept {
  if (this == &other) return *this;
  blocks_ = std::move(other.blocks_);
  index_ = std::move(other.index_);
  other.blocks_.clear();
  other.index_.clear();
  return *this;
}

void TRowStore::Append(const QVariantList& row) {
  scratch_.clear();
  PutNumber(scratch_, std::uint64_t(row.size()));
  for (const QVariant& value : row) Encode(scratch_, value);
  Put(scratch_.data(), scratch_.size());
}

void TRowStore::Append(TRowStore&& other) {
  // A store with no rows takes the other's blocks whole; otherwise each row is copied in, its size
  // found by decoding it.
  if (IsEmpty()) {
    *this = std::move(other);
    return;
  }
  index_.reserve(index_.size() + other.index_.size());
  for (qint64 row = 0; row < other.RowCount(); ++row) Put(other.RowStart(row), other.RowSize(row));
  other.Clear();
}

void TRowStore::Put(const char* bytes, std::size_t size) {
  // A row never spans blocks: when the last block has too little room a new one starts, and the
  // rest of the old one stays unused.
  if (blocks_.empty() || blocks_.back().Size - blocks_.back().Used < size) {
    std::size_t next =
        blocks_.empty() ? kFirstBlock : std::min(blocks_.back().Size * 2, kLargestBlock);
    if (next < size) next = size;
    TBlock block;
    block.Bytes.reset(new char[next]);
    block.Size = next;
    blocks_.push_back(std::move(block));
  }
  TBlock& block = blocks_.back();
  std::memcpy(block.Bytes.get() + block.Used, bytes, size);
  index_.push_back((std::uint64_t(blocks_.size() - 1) << kOffsetBits) | block.Used);
  block.Used += size;
}

const char* TRowStore::RowStart(qint64 row) const {
  const std::uint64_t entry = index_[std::size_t(row)];
  return blocks_[entry >> kOffsetBits].Bytes.get() +
         (entry & ((std::uint64_t(1) << kOffsetBits) - 1));
}

// A row's length is not stored, so it is found by skipping its column count and every value.
std::size_t TRowStore::RowSize(qint64 row) const {
  const char* start = RowStart(row);
  const char* p = start;
  const auto columns = GetNumber(p);
  for (std::uint64_t c = 0; c < columns; ++c) Decode(p, false);
  return std::size_t(p - start);
}

QVariant TRowStore::Value(qint64 row, int column) const {
  // A row out of range, a negative column or a column past the row's count gives an invalid
  // QVariant.
  if (row < 0 || row >= RowCount() || column < 0) return QVariant();
  const char* p = RowStart(row);
  const auto columns = GetNumber(p);
  if (std::uint64_t(column) >= columns) return QVariant();
  // Every column before the one asked is skipped, so reading a cell costs in proportion to its
  // column.
  for (int c = 0; c < column; ++c) Decode(p, false);
  return Decode(p, true);
}

void TRowStore::Clear() {
  // Taken before the blocks are freed, since Bytes counts them.
  const bool large = Bytes() > qint64(kLargestBlock);
  // Swapping with empty containers frees their memory, which clear would keep as capacity.
  std::vector<TBlock>().swap(blocks_);
  std::vector<std::uint64_t>().swap(index_);
  std::string().swap(scratch_);
#ifdef __GLIBC__
  // The blocks went back to the allocator; this gives its free pages back to the system, of
  // every thread's arena (the rows were made on the statement's thread).
  if (large) malloc_trim(0);
#endif
}

qint64 TRowStore::Bytes() const {
  // Counts what is allocated, the index's capacity and whole block sizes, whether used or not.
  qint64 bytes = qint64(index_.capacity() * sizeof(std::uint64_t));
  for (const TBlock& block : blocks_) bytes += qint64(block.Size);
  return bytes;
}

}  // namespace dravel::demo
