// The data a field drag out of a diagram table carries: which diagram it comes from. The field
// itself is asked of that diagram when the drag arrives, while the diagram lives: a drag of a
// diagram that is gone carries nothing.
#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

#include "DVViewContext.h"

class QMimeData;

namespace dravel {

// The format that marks a field drag; its data is the identity of the diagram it comes from.
inline const char* FieldDragMimeType() { return "application/x-dravel-field"; }

// What a diagram's field drags carry now: its selected table's current field, if any.
using TDVFieldDragSource = std::function<std::optional<TDVFieldRef>()>;

// A diagram registers itself for its lifetime under its identity.
void RegisterFieldDragSource(const QByteArray& identity, TDVFieldDragSource source);
void UnregisterFieldDragSource(const QByteArray& identity);

// Data for a field drag of the diagram with the given identity; the text is "alias.field".
QMimeData* CreateFieldDragData(const QByteArray& source, const std::optional<TDVFieldRef>& field);
// The identity of the diagram a field drag comes from; empty for other data.
QByteArray FieldDragSource(const QMimeData* data);
// The field a field drag carries, asked of its diagram; none for other data or a diagram gone.
std::optional<TDVFieldRef> FieldOfDrag(const QMimeData* data);

}  // namespace dravel
