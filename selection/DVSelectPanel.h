// The "Selection" tab: the DISTINCT box above the output-column grid.
#pragma once

#include <QWidget>

#include "DVSelectGrid.h"

class QCheckBox;

namespace dravel {

class TDVSelectParser;

class TDVSelectPanel : public QWidget {
  Q_OBJECT
 public:
  // The owner must be a widget; the panel becomes its child and fills it. The context must
  // outlive the panel.
  explicit TDVSelectPanel(QWidget* owner,
                          TDVViewContext& context = TDVDefaultViewContext::Instance());

  TDVSelectGrid* Grid() const { return grid_; }
  QCheckBox* DistinctBox() const { return distinctBox_; }
  TDVSelectParser* Parser() const { return parser_; }

  // The grid takes a copy of the parser's aggregates; later changes of them do not reach it.
  void SetParser(TDVSelectParser* parser);
  // The header and the empty row only.
  void ClearRows();
  // One row per column of the select list, in its order, and the DISTINCT flag.
  void LoadRows();

 private:
  void DistinctClick();

  TDVSelectGrid* grid_ = nullptr;
  QCheckBox* distinctBox_ = nullptr;
  TDVSelectParser* parser_ = nullptr;
  TDVViewContext& context_;
};

}  // namespace dravel
