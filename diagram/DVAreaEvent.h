// The work area's private messages: objects tell it what others must follow.
#pragma once

#include <QEvent>

namespace dravel {

class TDVFloatObject;

enum TDVAreaEventType {
  DVM_TABLEMOVED = 0xB067,    // first = table; re-route its links while it moves
  DVM_TABLECHANGED = 0xB068,  // first = table; re-route after size, rows or scroll changes
  DVM_CLOSETABLE = 0xB069,    // second = table; ask the host, then remove it
  DVM_UNLINKTABLE = 0xB06A,   // second = table; remove its links without asking
  DVM_DELETELINK = 0xB06B,    // second = link; posted; ask the host, then remove it
};

class TDVAreaEvent : public QEvent {
 public:
  TDVAreaEvent(TDVAreaEventType type, TDVFloatObject* first, TDVFloatObject* second)
      : QEvent(static_cast<QEvent::Type>(type)), First(first), Second(second) {}
  TDVFloatObject* First;
  TDVFloatObject* Second;
};

inline bool IsAreaEvent(const QEvent* event) {
  const int type = static_cast<int>(event->type());
  return type >= DVM_TABLEMOVED && type <= DVM_DELETELINK;
}

}  // namespace dravel
