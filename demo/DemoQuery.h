// The demo's query object: a database name, SQL text, open and close, and the result's field
// definitions and rows for the grid.
#pragma once

#include <QObject>
#include <QString>

#include "DVFieldList.h"

class QSqlQueryModel;

namespace dravel::demo {

class TDemoEngine;

class TDemoQuery : public QObject {
  Q_OBJECT
 public:
  TDemoQuery(TDemoEngine* engine, QObject* parent = nullptr);
  ~TDemoQuery() override;

  QString DatabaseName;
  QString SQL;

  // Runs SQL on the database and makes its result available. Throws TDemoEngineError, and
  // then leaves the query as it was before.
  void Open();
  void Close();
  bool Active() const { return active_; }
  // The result's fields, typed for the diagram.
  TDVFieldList FieldDefs() const;
  // The rows, for a grid; empty while the query is closed.
  QSqlQueryModel* Model() const { return model_; }

 signals:
  void ActiveChanged(bool active);

 private:
  TDemoEngine* engine_;
  QSqlQueryModel* model_;
  bool active_ = false;
};

}  // namespace dravel::demo
