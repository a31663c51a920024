#pragma once
// The on-screen joystick pad: a round base with a knob that follows the finger but never
// leaves a circle of half the base's width around the base's centre. The knob's offset, as a
// fraction of that radius, is published as the "Movement" axes (the input's virtual
// "Horizontal" and "Vertical") and into Global's joystick fields, which the fight reads.
//
// Set-up: the script sits on the base's object (its UIElement is the hit area), the knob is a
// child of the base, so the knob's local position is its offset from the base's centre. Build()
// makes such a pad with a larger touch area behind it.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_element.h"

namespace fight {

class VirtualJoystickBg;

class VirtualJoystick : public eng::Selectable {
 public:
  eng::Handle<eng::UIElement> m_rectBack;      // the base
  eng::Handle<eng::UIElement> m_rectJoystick;  // the knob
  float m_fRadius = 0;
  bool m_bTouch = false;

  void Start() override;
  void OnDisable() override;

  // Moves the knob toward a canvas point, clamped to the circle.
  void OnTouch(eng::Vec2 point);

  // ---- pointer events (also forwarded by the touch area)
  void OnPointerDown(eng::Vec2 canvas) override;
  void OnPointerUp(eng::Vec2 canvas, bool inside) override;
  bool WantsDrag() const override { return true; }
  void OnBeginDrag(eng::Vec2 canvas) override;
  void OnDrag(eng::Vec2 canvasDelta) override;

  // The knob's offset as axes in -1..1 (x right, y up); (0, 0) at rest.
  eng::Vec2 Axes() const;

  // A pad under parent (a canvas or below one): a touch area of areaSize centred at centre,
  // and over it the base (baseSize across) with its knob (knobSize across). Objects are named
  // "JoystickArea", "JoystickBack" and "JoystickKnob".
  static VirtualJoystick* Build(eng::GameObject* parent, eng::Vec2 centre, float baseSize = 240,
                                float knobSize = 110, eng::Vec2 areaSize = {640, 540});

 private:
  friend class VirtualJoystickBg;
  void InitRadius();
  void SetKnob(eng::Vec2 local);  // moves the knob without clamping and publishes the axes
  void Release();

  bool radiusSet_ = false;
};

}  // namespace fight
