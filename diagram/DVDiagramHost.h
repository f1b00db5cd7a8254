// What the diagram needs from the component that hosts it, given to the work area at
// construction: the view settings, the host's consent to tables and links coming and going, and
// the model's tables and joins behind the diagram's.
#pragma once

#include <QPoint>
#include <QStringList>

#include "DVSelectParser.h"
#include "DVViewContext.h"

class QWidget;

namespace dravel {

class TDVLink;
class TDVListItem;
class TDVTable;

class TDVDiagramHost : public virtual TDVViewContext {
 public:
  // True when the host agrees (or does not listen).
  virtual bool DoAddRemoveTable(TDVTable* table, TDVAction action) = 0;
  virtual bool DoAddRemoveLink(TDVLink* link, TDVAction action) = 0;
  // The model's table of a diagram table; the model's join of a link. None when the model has
  // none.
  virtual TDVTableDef* TableDefOf(const TDVTable* table) const = 0;
  virtual TDVJoinDef* JoinDefOf(const TDVLink* link) const = 0;
  // The conditions of the ON that holds the link's comparison which are no comparison of two
  // fields (a constant, OR, a function ...), each as the statement wrote it; none without.
  virtual QStringList JoinConditionsOf(const TDVLink* link) const = 0;
  // A change that only places, sizes or folds tables and leaves the query as it is: the host
  // may keep the query of its step before instead of taking it anew.
  virtual void ApplyLayoutChange(const QString& stepName, const std::function<void()>& change,
                                 const QString& mergeKey = QString()) {
    ApplyChange(stepName, change, mergeKey);
  }
  // The user asked to enter the parameter of a procedure's row.
  virtual void EnterProcParameter(TDVTable* table, TDVListItem* item) = 0;
  // A field drag out of the diagram starts; it ends on `target`, the control that took the
  // drop (none when nothing did), at `point` in the coordinates of the widget the work area
  // was made for.
  virtual void DoStartDrag(const TDVFieldRef& field) = 0;
  virtual void DoEndDrag(const TDVFieldRef& field, QWidget* target, QPoint point) = 0;
};

}  // namespace dravel
