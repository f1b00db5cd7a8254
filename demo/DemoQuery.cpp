#include "DemoQuery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include "DVSqlFields.h"
#include "DemoEngine.h"

namespace dravel::demo {

TDemoQuery::TDemoQuery(TDemoEngine* engine, QObject* parent)
    : QObject(parent), engine_(engine), model_(new QSqlQueryModel(this)) {}

TDemoQuery::~TDemoQuery() = default;

void TDemoQuery::Open() {
  QSqlQuery query(engine_->Database(DatabaseName));
  if (!query.exec(SQL)) throw TDemoEngineError(query.lastError().text());
  if (!query.isSelect()) {
    // The rows of a statement that returns none would only show an empty grid; say so.
    throw TDemoEngineError("The statement returns no rows.");
  }
  model_->setQuery(std::move(query));
  if (model_->lastError().isValid()) {
    const QString message = model_->lastError().text();
    model_->clear();
    throw TDemoEngineError(message);
  }
  active_ = true;
  emit ActiveChanged(true);
}

void TDemoQuery::Close() {
  if (!active_) return;
  model_->clear();
  active_ = false;
  emit ActiveChanged(false);
}

TDVFieldList TDemoQuery::FieldDefs() const {
  return FieldListFromRecord(model_->record());
}

}  // namespace dravel::demo
