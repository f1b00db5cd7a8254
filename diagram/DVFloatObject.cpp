/*
 * Default event handling for the floating objects. Each mouse and key method only forwards to its
 * handler when one is set, passing the object and the message's fields, and ignores the hit code.
 * Selecting an object records the flag.
 */
#include "DVFloatObject.h"

#include "DVWorkArea.h"
#include "DVTable.h"

namespace dravel {

void TDVFloatObject::SetSelected(bool value) {
  selected_ = value;
  // Only tables are moved to the front, and only when they are selected; unselecting moves
  // nothing.
  if (value)
    if (auto* table = dynamic_cast<TDVTable*>(this)) workArea_->BringToFront(table);
}

void TDVFloatObject::MouseDown(const TDVMouseMessage& message, std::uint8_t) {
  if (OnMouseDown)
    OnMouseDown(this, message.Button, message.Modifiers, message.Pos.x(), message.Pos.y());
}

void TDVFloatObject::MouseMove(const TDVMouseMessage& message, std::uint8_t) {
  if (OnMouseMove) OnMouseMove(this, message.Modifiers, message.Pos.x(), message.Pos.y());
}

void TDVFloatObject::MouseUp(const TDVMouseMessage& message, std::uint8_t) {
  if (OnMouseUp)
    OnMouseUp(this, message.Button, message.Modifiers, message.Pos.x(), message.Pos.y());
}

void TDVFloatObject::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (OnKeyDown) OnKeyDown(this, key, modifiers);
}

void TDVFloatObject::KeyUp(int& key, Qt::KeyboardModifiers modifiers) {
  if (OnKeyUp) OnKeyUp(this, key, modifiers);
}

}  // namespace dravel
