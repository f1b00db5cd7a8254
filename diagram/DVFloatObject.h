// The base of every object that floats on the work area: tables and links.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>

class QMenu;
class QPainter;

namespace dravel {

class TDVWorkArea;
class TDVFloatObject;

// A mouse event of the work area: the point in surface (client) pixels, the button that changed
// and the buttons and keys held.
struct TDVMouseMessage {
  QPoint Pos;
  Qt::MouseButton Button = Qt::NoButton;
  Qt::MouseButtons Buttons = Qt::NoButton;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

// Hit codes: 0 none; 1 to 8 resize edges and corners; 9 caption; 10 rows or line; 11 link end;
// 12 link bend point; 13 caption buttons; 14 caption check box.
enum : std::uint8_t {
  dvhtNone = 0,
  dvhtLeft = 1,
  dvhtTop = 2,
  dvhtRight = 3,
  dvhtBottom = 4,
  dvhtTopLeft = 5,
  dvhtBottomLeft = 6,
  dvhtTopRight = 7,
  dvhtBottomRight = 8,
  dvhtCaption = 9,
  dvhtClient = 10,
  dvhtLinkEnd = 11,
  dvhtLinkPoint = 12,
  dvhtButtons = 13,
  dvhtCheckBox = 14,
};

using TDVMouseHandler =
    std::function<void(TDVFloatObject* sender, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers, int x, int y)>;
using TDVMouseMoveHandler =
    std::function<void(TDVFloatObject* sender, Qt::KeyboardModifiers modifiers, int x, int y)>;
using TDVKeyHandler =
    std::function<void(TDVFloatObject* sender, int& key, Qt::KeyboardModifiers modifiers)>;

class TDVFloatObject {
 public:
  explicit TDVFloatObject(TDVWorkArea* workArea) : workArea_(workArea) {}
  virtual ~TDVFloatObject() = default;
  TDVFloatObject(const TDVFloatObject&) = delete;
  TDVFloatObject& operator=(const TDVFloatObject&) = delete;

  TDVWorkArea* WorkArea() const { return workArea_; }
  bool Selected() const { return selected_; }

  virtual void SetSelected(bool value);
  virtual QString GetHint() = 0;
  virtual void Paint(QPainter& painter) = 0;
  virtual void MouseDown(const TDVMouseMessage& message, std::uint8_t hitCode);
  virtual void MouseMove(const TDVMouseMessage& message, std::uint8_t hitCode);
  virtual void MouseUp(const TDVMouseMessage& message, std::uint8_t hitCode);
  virtual void KeyDown(int& key, Qt::KeyboardModifiers modifiers);
  virtual void KeyUp(int& key, Qt::KeyboardModifiers modifiers);
  virtual void MouseLeave(const TDVMouseMessage&, std::uint8_t) {}
  virtual std::uint8_t HitTest(QPoint surfacePoint) = 0;
  virtual void FillPopupMenu(QMenu* menu, int x, int y, std::uint8_t hitCode) = 0;

  TDVMouseHandler OnMouseDown;
  TDVMouseHandler OnMouseUp;
  TDVMouseMoveHandler OnMouseMove;
  TDVKeyHandler OnKeyDown;
  TDVKeyHandler OnKeyUp;

 private:
  TDVWorkArea* workArea_;
  bool selected_ = false;
};

}  // namespace dravel
