// The rows of a result for the grid. They arrive in batches from the thread that runs the
// statement; the model holds what has come so far and asks for more when the view wants it,
// so a result of a million rows opens as soon as its first rows are there.
#pragma once

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <functional>

#include "RowStore.h"

namespace dravel::demo {

using TResultRows = TRowStore;

class TResultModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TResultModel(QObject* parent = nullptr);

  // A new result with these columns and no rows yet.
  void Reset(const QSqlRecord& columns);
  void Clear();
  void Append(TResultRows rows);
  // Whether the statement has rows left that the model has not asked for or received.
  void SetMore(bool more);
  bool More() const { return more_; }
  const QSqlRecord& Record() const { return record_; }

  // Asks for every row that is left; the rows come as they are read.
  void FetchAll();
  // How many rows the model wants in all, set by fetchMore and FetchAll; -1 for every row.
  std::function<void(qint64 wanted)> OnWant;
  // How many rows fetchMore asks for beyond those there.
  static constexpr int kBatch = 256;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  void MoreChanged(bool more);

 private:
  QSqlRecord record_;
  TRowStore rows_;
  bool more_ = false;
};

}  // namespace dravel::demo
