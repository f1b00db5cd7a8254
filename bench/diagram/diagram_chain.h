// The diagram of a chain of n joined tables with 20 fields each, which the diagram's growth is
// measured with: SetSQL of the chain, then a full repaint of the work area.
#pragma once

#include <QImage>

#include "DVSQLDravel.h"

namespace dravel {

// SELECT over T0 .. T(n-1), each joined to the one before it.
QString ChainStatement(int n);

class TChainDiagram {
 public:
  explicit TChainDiagram(int n);
  void SetSqlAndRepaint();
  // Whether the last SetSQL showed every table and every link.
  bool HoldsTheChain() const;
  const QImage& Surface() const { return surface_; }

 private:
  int n_;
  QString sql_;
  TDVFieldList fields_;
  TSQLDravel designer_;
  QImage surface_;
};

}  // namespace dravel
