#pragma once
// The touch area behind the joystick pad: a press or drag anywhere on it steers the pad as if
// the finger were on the pad itself.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace fight {

class VirtualJoystick;

class VirtualJoystickBg : public eng::Selectable {
 public:
  eng::Handle<VirtualJoystick> m_sJoystick;

  void OnPointerDown(eng::Vec2 canvas) override;
  void OnPointerUp(eng::Vec2 canvas, bool inside) override;
  bool WantsDrag() const override { return true; }
  void OnBeginDrag(eng::Vec2 canvas) override;
  void OnDrag(eng::Vec2 canvasDelta) override;

 private:
  void Follow(eng::Vec2 point);
};

}  // namespace fight
