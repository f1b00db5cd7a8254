/*
 * Keeps a process-wide map from a diagram's identity to a callback that reports that diagram's
 * current field. A drag carries only the identity, in its own MIME format, and the field is asked
 * of the callback when the drop arrives.
 */
#include "DVFieldDrag.h"

#include <QMimeData>
#include <map>

namespace dravel {

namespace {

std::map<QByteArray, TDVFieldDragSource>& Sources() {
  static std::map<QByteArray, TDVFieldDragSource> sources;
  return sources;
}

}  // namespace

void RegisterFieldDragSource(const QByteArray& identity, TDVFieldDragSource source) {
  // Registering again under the same identity replaces the earlier callback.
  Sources()[identity] = std::move(source);
}

void UnregisterFieldDragSource(const QByteArray& identity) {
  Sources().erase(identity);
}

QMimeData* CreateFieldDragData(const QByteArray& source, const std::optional<TDVFieldRef>& field) {
  auto* data = new QMimeData;
  data->setData(FieldDragMimeType(), source);
  if (field) data->setText(field->Table + QLatin1Char('.') + field->Field);
  return data;
}

QByteArray FieldDragSource(const QMimeData* data) {
  return data ? data->data(FieldDragMimeType()) : QByteArray();
}

std::optional<TDVFieldRef> FieldOfDrag(const QMimeData* data) {
  const QByteArray identity = FieldDragSource(data);
  // An empty identity stands for other data, so it never reaches the map.
  if (identity.isEmpty()) return std::nullopt;
  const auto found = Sources().find(identity);
  if (found == Sources().end()) return std::nullopt;
  return found->second();
}

}  // namespace dravel
