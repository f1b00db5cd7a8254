/*
 * Builds a chain statement and a designer that answers every table with the same 20 integer
 * fields. SetSqlAndRepaint parses the statement, then renders the viewport into an image sized
 * once at construction. HoldsTheChain expects n tables and n-1 links.
 */
#include "diagram_chain.h"

#include "DVWorkArea.h"

namespace dravel {

QString ChainStatement(int n) {
  QString sql = QStringLiteral("SELECT t0.F0, t0.F1");
  for (int i = 1; i < n; ++i) sql += QStringLiteral(", t%1.F2").arg(i);
  sql += QStringLiteral(" FROM T0 t0");
  for (int i = 1; i < n; ++i)
    sql += QStringLiteral(" INNER JOIN T%1 t%1 ON (t%2.F1 = t%1.F0)").arg(i).arg(i - 1);
  return sql;
}

TChainDiagram::TChainDiagram(int n) : n_(n), sql_(ChainStatement(n)) {
  for (int i = 0; i < 20; ++i) fields_.push_back({QStringLiteral("F%1").arg(i), ftInteger});
  designer_.resize(1200, 900);
  designer_.OnGetTableFields = [this](TCustomDravel*, const QString&, TDVFieldList& out) {
    out = fields_;
    return true;
  };
  surface_ = QImage(designer_.WorkArea()->viewport()->size(), QImage::Format_RGB32);
}

void TChainDiagram::SetSqlAndRepaint() {
  designer_.SetSQL(sql_);
  designer_.WorkArea()->viewport()->render(&surface_);
}

bool TChainDiagram::HoldsTheChain() const {
  return static_cast<int>(designer_.TableList()->Count()) == n_ &&
         static_cast<int>(designer_.WorkArea()->Links().size()) == n_ - 1;
}

}  // namespace dravel
