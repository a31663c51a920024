#include "fight/joystick/virtual_joystick_bg.h"

#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "fight/joystick/virtual_joystick.h"

namespace fight {

void VirtualJoystickBg::Follow(eng::Vec2 point) {
  VirtualJoystick* pad = m_sJoystick.get();
  if (!pad) return;
  // The raw point first, then the pad clamps it in the same call: only the clamped knob is drawn.
  if (eng::UIElement* knob = pad->m_rectJoystick.get()) knob->gameObject()->localPosition = {point.x, point.y, 0};
  pad->OnTouch(point);
}

void VirtualJoystickBg::OnPointerDown(eng::Vec2 canvas) {
  VirtualJoystick* pad = m_sJoystick.get();
  if (!pad) return;
  if (eng::UIElement* knob = pad->m_rectJoystick.get()) knob->gameObject()->localPosition = {canvas.x, canvas.y, 0};
  pad->OnPointerDown(canvas);
}

void VirtualJoystickBg::OnPointerUp(eng::Vec2 canvas, bool inside) {
  if (VirtualJoystick* pad = m_sJoystick.get()) pad->OnPointerUp(canvas, inside);
}

void VirtualJoystickBg::OnBeginDrag(eng::Vec2 canvas) { Follow(canvas); }

// Drags come only from the event system, which knows where the pointer is now.
void VirtualJoystickBg::OnDrag(eng::Vec2) {
  if (eng::EventSystem* es = world().Service<eng::EventSystem>()) Follow(es->pointerCanvas());
}

}  // namespace fight
