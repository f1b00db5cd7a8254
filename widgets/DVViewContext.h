// What a view of the designer reads from the component that hosts it: the settings it draws
// with and the seam its message boxes go through. A view gets one at construction and never
// looks for its host among its parents.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "DVSettings.h"

class QMimeData;

namespace dravel {

class TDVDialogs;

// A field of a diagram table: the table's alias (or name) and the field's name.
struct TDVFieldRef {
  QString Table;
  QString Field;
};

class TDVViewContext {
 public:
  virtual ~TDVViewContext() = default;
  virtual const TDVPalette& Palette() const = 0;
  virtual const TDVStyle& Style() const = 0;
  virtual TDVOptions Options() const = 0;
  virtual TDVDialogs& Dialogs() const = 0;
  // The diagram field that a drag carries, when the drag is a field drag of the host's diagram.
  virtual std::optional<TDVFieldRef> DraggedField(const QMimeData* data) const = 0;
  // Every change a user makes in a view runs through here: the host makes it one step of its
  // history, named `stepName`, and brings its other views up to date afterwards.
  virtual void ApplyChange(const QString& stepName, const std::function<void()>& change,
                           const QString& mergeKey = QString()) = 0;

 protected:
  TDVViewContext() = default;
  TDVViewContext(const TDVViewContext&) = default;
  TDVViewContext& operator=(const TDVViewContext&) = default;
};

// The settings of a view that stands on its own (tests, tools): the defaults, and plain
// message boxes.
class TDVDefaultViewContext : public TDVViewContext {
 public:
  const TDVPalette& Palette() const override;
  const TDVStyle& Style() const override;
  TDVOptions Options() const override;
  TDVDialogs& Dialogs() const override;
  std::optional<TDVFieldRef> DraggedField(const QMimeData* data) const override;
  void ApplyChange(const QString& stepName, const std::function<void()>& change,
                   const QString& mergeKey) override;

  static TDVDefaultViewContext& Instance();
};

}  // namespace dravel
