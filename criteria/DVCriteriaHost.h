// What the criteria editors need from the component that hosts them, given at construction:
// the view settings, and the diagram's tables with their fields for the field list.
#pragma once

#include <QStringList>
#include <vector>

#include "DVViewContext.h"

class QWidget;

namespace dravel {

// A diagram table as the field list shows it: its alias (or name) and its field names.
struct TDVTableFields {
  QString Table;
  QStringList Fields;
};

class TDVCriteriaHost : public virtual TDVViewContext {
 public:
  virtual std::vector<TDVTableFields> TablesAndFields() const = 0;
  // The widget in which the field list floats, above the page control and the diagram; none
  // for the panel's own window.
  virtual QWidget* PopupParent() const = 0;
};

// A panel on its own: default settings, no diagram.
class TDVDefaultCriteriaHost : public TDVCriteriaHost {
 public:
  const TDVPalette& Palette() const override { return Defaults().Palette(); }
  const TDVStyle& Style() const override { return Defaults().Style(); }
  TDVOptions Options() const override { return Defaults().Options(); }
  TDVDialogs& Dialogs() const override { return Defaults().Dialogs(); }
  std::optional<TDVFieldRef> DraggedField(const QMimeData* data) const override {
    return Defaults().DraggedField(data);
  }
  void ApplyChange(const QString& stepName, const std::function<void()>& change,
                   const QString& mergeKey) override {
    Defaults().ApplyChange(stepName, change, mergeKey);
  }
  std::vector<TDVTableFields> TablesAndFields() const override { return {}; }
  QWidget* PopupParent() const override { return nullptr; }

  static TDVDefaultCriteriaHost& Instance() {
    static TDVDefaultCriteriaHost host;
    return host;
  }

 private:
  static TDVDefaultViewContext& Defaults() { return TDVDefaultViewContext::Instance(); }
};

}  // namespace dravel
