// The rows of the selection grid: three texts per output column, kept as the query model writes
// them and turned into the toolkit's strings only for the cells a view asks for. A select list
// of a million columns is then a million small rows, not three million cell objects.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace dravel {

class TDVSelectGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using TDVRow = std::array<std::string, 3>;

  TDVSelectGridModel(const QStringList& captions, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

  // Rows and columns count from 0 here; the grid adds its header row.
  const std::string& Text(int row, int col) const;
  void SetText(int row, int col, std::string text);
  // `count` new rows before `row`, announced as one insertion; `fill`, when given, writes the
  // texts of each in place, from the first on. The room of rows that went before serves again.
  void InsertRows(int row, int count, const std::function<void(TDVRow& row)>& fill = nullptr);
  void SetRowCount(int count);
  void MoveRow(int from, int to);
  // Every text of a column through `change`, announced as one change of the column.
  void ReplaceTexts(int col, const std::function<std::string(const std::string&)>& change);

 private:
  QStringList captions_;
  std::vector<TDVRow> rows_;
};

}  // namespace dravel
