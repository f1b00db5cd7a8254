#include "ResultModel.h"

#include <QSqlField>

#include "TableText.h"

namespace dravel::demo {

TResultModel::TResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void TResultModel::Reset(const QSqlRecord& columns) {
  beginResetModel();
  record_ = columns;
  rows_.Clear();
  more_ = true;
  endResetModel();
}

void TResultModel::Clear() {
  beginResetModel();
  record_ = QSqlRecord();
  rows_.Clear();
  more_ = false;
  endResetModel();
}

void TResultModel::Append(TResultRows rows) {
  if (rows.IsEmpty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + int(rows.RowCount()) - 1);
  rows_.Append(std::move(rows));
  endInsertRows();
}

void TResultModel::SetMore(bool more) {
  if (more == more_) return;
  more_ = more;
  emit MoreChanged(more);
}

void TResultModel::FetchAll() {
  if (more_ && OnWant) OnWant(-1);
}

int TResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.RowCount());
}

int TResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : record_.count();
}

namespace {

bool IsNumberType(int type) {
  switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

}  // namespace

QVariant TResultModel::data(const QModelIndex& index, int role) const {
  // Numbers stand to the right, as in every table of figures, whether the driver gives them as
  // numbers or, for exact decimals, as their text.
  if (role == Qt::TextAlignmentRole && index.isValid() && index.column() < record_.count()) {
    const bool number = IsNumberType(record_.field(index.column()).metaType().id());
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
  const QVariant value = rows_.Value(index.row(), index.column());
  // Shown as text, so that the grid's delegate does not put the value through the locale's
  // number format (six digits: 53073 for 53072.97); CSV and the clipboard take the same text.
  if (role == Qt::DisplayRole && !value.isNull()) return CellText(value);
  return value;
}

QVariant TResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < record_.count())
    return record_.fieldName(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool TResultModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && more_;
}

void TResultModel::fetchMore(const QModelIndex& parent) {
  // Asked again before the rows came, the model still wants the same rows.
  if (canFetchMore(parent) && OnWant) OnWant(rows_.RowCount() + kBatch);
}

}  // namespace dravel::demo
