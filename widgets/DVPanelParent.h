// How the designer's views sit in their owner: the owner must be a widget, and a panel fills
// it (or what its layout leaves free).
#pragma once

#include "DVResourceTexts.h"

class QWidget;

namespace dravel {

// The owner itself; fails with the given message when there is none.
QWidget* RequireOwner(QWidget* owner, TDVText message);
// The child fills its parent: a parent without a layout gets one that holds only the child, a
// parent with a layout gives the child the room below what it already holds.
void FillParent(QWidget* child);

}  // namespace dravel
