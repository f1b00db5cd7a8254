#include "DVViewContext.h"

#include "DVDialogs.h"
#include "DVFieldDrag.h"

namespace dravel {

const TDVPalette& TDVDefaultViewContext::Palette() const {
  static const TDVPalette defaults;
  return defaults;
}

const TDVStyle& TDVDefaultViewContext::Style() const {
  static const TDVStyle defaults;
  return defaults;
}

TDVOptions TDVDefaultViewContext::Options() const { return DefaultOptions(); }

TDVDialogs& TDVDefaultViewContext::Dialogs() const {
  static TDVDialogs plain;
  return plain;
}

// A view on its own takes field drags of any diagram.
std::optional<TDVFieldRef> TDVDefaultViewContext::DraggedField(const QMimeData* data) const {
  return FieldOfDrag(data);
}

// Without a host there is no history: the change is simply made.
void TDVDefaultViewContext::ApplyChange(const QString&, const std::function<void()>& change,
                                        const QString&) {
  change();
}

TDVDefaultViewContext& TDVDefaultViewContext::Instance() {
  static TDVDefaultViewContext context;
  return context;
}

}  // namespace dravel
