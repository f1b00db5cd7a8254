/*
 * Checks that a view has an owner widget and places a panel inside its parent.
 */
#include "DVPanelParent.h"

#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>

namespace dravel {

QWidget* RequireOwner(QWidget* owner, TDVText message) {
  // The message is converted to a std::string for std::invalid_argument.
  if (!owner) throw std::invalid_argument(TextOf(message).toStdString());
  return owner;
}

void FillParent(QWidget* child) {
  QWidget* parent = child->parentWidget();
  if (!parent) return;
  QLayout* layout = parent->layout();
  if (!layout) {
    layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  // Stretch 1 gives the child the free room in a box layout; other layouts add it without stretch.
  if (auto* box = qobject_cast<QBoxLayout*>(layout))
    box->addWidget(child, 1);
  else
    layout->addWidget(child);
}

}  // namespace dravel
