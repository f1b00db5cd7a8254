// What the component gives its views: one object that answers the diagram's and the criteria
// editors' questions from the component's settings, model and diagram. Private to the
// component, so that its public header names none of the views' interfaces.
#pragma once

#include "DVCriteriaHost.h"
#include "DVDiagramHost.h"

namespace dravel {

class TCustomDravel;

class TDVComponentHost final : public TDVDiagramHost, public TDVCriteriaHost {
 public:
  explicit TDVComponentHost(TCustomDravel& component) : component_(component) {}

  const TDVPalette& Palette() const override;
  const TDVStyle& Style() const override;
  TDVOptions Options() const override;
  TDVDialogs& Dialogs() const override;
  std::optional<TDVFieldRef> DraggedField(const QMimeData* data) const override;
  void ApplyChange(const QString& stepName, const std::function<void()>& change,
                   const QString& mergeKey) override;
  void ApplyLayoutChange(const QString& stepName, const std::function<void()>& change,
                         const QString& mergeKey) override;

  bool DoAddRemoveTable(TDVTable* table, TDVAction action) override;
  bool DoAddRemoveLink(TDVLink* link, TDVAction action) override;
  TDVTableDef* TableDefOf(const TDVTable* table) const override;
  TDVJoinDef* JoinDefOf(const TDVLink* link) const override;
  QStringList JoinConditionsOf(const TDVLink* link) const override;
  void EnterProcParameter(TDVTable* table, TDVListItem* item) override;
  void DoStartDrag(const TDVFieldRef& field) override;
  void DoEndDrag(const TDVFieldRef& field, QWidget* target, QPoint point) override;

  std::vector<TDVTableFields> TablesAndFields() const override;
  QWidget* PopupParent() const override;

 private:
  TCustomDravel& component_;
};

}  // namespace dravel
