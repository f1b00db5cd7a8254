/*
 * Keeps the grid's rows as plain std::string triples in one vector and serves them to views
 * through the table-model interface, turning a text into a QString only when data() asks for that
 * cell. Each change to rows_ is announced, either by the toolkit's begin/end insert, remove or
 * move calls or by a dataChanged signal, so views stay in step with the vector. Text and SetText
 * quietly ignore cells out of range. insertRows forwards to InsertRows, and SetRowCount resizes
 * through insertRows and removeRows.
 */
#include "DVSelectGridModel.h"

#include <algorithm>

namespace dravel {

namespace {

// A shared empty text that Text returns by reference for any cell out of range, since there is
// then no row to point into.
const std::string kNoText;

}  // namespace

TDVSelectGridModel::TDVSelectGridModel(const QStringList& captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(captions) {}

int TDVSelectGridModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows, and any valid parent has none.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TDVSelectGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant TDVSelectGridModel::data(const QModelIndex& index, int role) const {
  // Only the display and edit roles carry text, and both give the same string.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
  return QString::fromStdString(Text(index.row(), index.column()));
}

QVariant TDVSelectGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Captions label only the horizontal header; vertical headers and sections past the captions
  // fall back to the base class.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < captions_.size())
    return captions_[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDVSelectGridModel::flags(const QModelIndex& index) const {
  // Without ItemIsEditable, views open no editor on these cells.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool TDVSelectGridModel::insertRows(int row, int count, const QModelIndex& parent) {
  // Unlike InsertRows, a row out of range is refused here rather than clamped; row may equal
  // rowCount to append. A count of 0 returns true, and InsertRows then does nothing.
  if (parent.isValid() || row < 0 || row > rowCount() || count < 0) return false;
  InsertRows(row, count);
  return true;
}

bool TDVSelectGridModel::removeRows(int row, int count, const QModelIndex& parent) {
  // Removing 2 rows at row 3 of 5 needs 3 + 2 <= 5 and passes; a count of 0 is refused.
  if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
  beginRemoveRows(QModelIndex(), row, row + count - 1);
  rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
  endRemoveRows();
  return true;
}

const std::string& TDVSelectGridModel::Text(int row, int col) const {
  // Text(-1, 0), or a column past the captions, gives the empty kNoText rather than failing.
  if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return kNoText;
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TDVSelectGridModel::SetText(int row, int col, std::string text) {
  if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
  std::string& cell = rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  // An unchanged text emits no dataChanged, so writing the same value again repaints nothing.
  if (cell == text) return;
  cell = std::move(text);
  const QModelIndex changed = index(row, col);
  emit dataChanged(changed, changed);
}

void TDVSelectGridModel::InsertRows(int row, int count,
                                    const std::function<void(TDVRow& row)>& fill) {
  if (count <= 0) return;
  // Clamping makes InsertRows(-5, n) prepend and InsertRows(99, n) on 4 rows append at 4, so the
  // announced range matches where the rows land.
  row = std::clamp(row, 0, rowCount());
  beginInsertRows(QModelIndex(), row, row + count - 1);
  // insert returns the first new row, and fill writes the rows before endInsertRows, so views
  // first see them with their texts.
  const auto first = rows_.insert(rows_.begin() + row, static_cast<size_t>(count), TDVRow());
  if (fill)
    for (auto it = first; it != first + count; ++it) fill(*it);
  endInsertRows();
}

void TDVSelectGridModel::SetRowCount(int count) {
  count = std::max(count, 0);
  // Shrinking removes rows from the end and growing appends empty ones; a negative count becomes 0
  // and removes every row.
  if (count < rowCount())
    removeRows(count, rowCount() - count);
  else if (count > rowCount())
    insertRows(rowCount(), count - rowCount());
}

void TDVSelectGridModel::MoveRow(int from, int to) {
  // Both ends must be existing rows; moving a row onto itself is no change.
  if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount()) return;
  // The toolkit's move names the row before which the moved row lands.
  if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to)) return;
  // With rows A B C D E, moving 1 to 3 erases B to give A C D E, then inserts at 3 to give A C D B
  // E. The toolkit was told 4, the row before which B lands in the old order.
  TDVRow moved = std::move(rows_[static_cast<size_t>(from)]);
  rows_.erase(rows_.begin() + from);
  rows_.insert(rows_.begin() + to, std::move(moved));
  endMoveRows();
}

void TDVSelectGridModel::ReplaceTexts(
    int col, const std::function<std::string(const std::string&)>& change) {
  // An empty grid emits nothing. Otherwise one dataChanged from row 0 to the last row covers every
  // rewritten cell, even those the change left equal.
  if (col < 0 || col >= columnCount() || rows_.empty()) return;
  for (TDVRow& row : rows_) {
    std::string& cell = row[static_cast<size_t>(col)];
    cell = change(cell);
  }
  emit dataChanged(index(0, col), index(rowCount() - 1, col));
}

}  // namespace dravel
