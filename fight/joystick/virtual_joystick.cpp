#include "fight/joystick/virtual_joystick.h"

#include <algorithm>

#include "core/global.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "fight/joystick/virtual_joystick_bg.h"

namespace fight {

void VirtualJoystick::Start() { InitRadius(); }

void VirtualJoystick::InitRadius() {
  radiusSet_ = true;
  if (eng::UIElement* back = m_rectBack.get()) {
    m_fRadius = back->size.x * 0.5f;
  } else {
    eng::LogWarning("VirtualJoystick on '" + gameObject()->name + "' has no base; the knob will not move");
    m_fRadius = 0;
  }
}

void VirtualJoystick::OnDisable() {
  // A pad hidden or removed under the finger gets no release; without this the fighter would
  // keep walking in the last direction, into the next scene too.
  if (m_bTouch) Release();
}

void VirtualJoystick::OnTouch(eng::Vec2 point) {
  if (!radiusSet_) InitRadius();
  eng::UIElement* back = m_rectBack.get();
  if (!back) return;
  eng::Vec3 centre = back->gameObject()->position();
  eng::Vec2 d = point - eng::Vec2{centre.x, centre.y};
  float len = d.Length();
  if (len > m_fRadius) d = len > 0 ? d * (m_fRadius / len) : eng::Vec2{};
  SetKnob(d);
}

void VirtualJoystick::SetKnob(eng::Vec2 local) {
  if (eng::UIElement* knob = m_rectJoystick.get()) knob->gameObject()->localPosition = {local.x, local.y, 0};
  eng::Vec2 a = Axes();
  world().input().SetVirtualAxis("Horizontal", a.x);
  world().input().SetVirtualAxis("Vertical", a.y);
  // Global also reads the axes every frame; writing it here spares the fight a frame of lag.
  if (core::Global* g = world().GetInstance<core::Global>()) {
    g->m_fJoystickLt = a.x;
    g->m_fJoystickUp = a.y;
  }
}

eng::Vec2 VirtualJoystick::Axes() const {
  eng::UIElement* knob = m_rectJoystick.get();
  if (!knob || m_fRadius <= 0) return {};
  eng::Vec3 p = knob->gameObject()->localPosition;
  return {std::clamp(p.x / m_fRadius, -1.0f, 1.0f), std::clamp(p.y / m_fRadius, -1.0f, 1.0f)};
}

void VirtualJoystick::Release() {
  m_bTouch = false;
  SetKnob({0, 0});
}


void VirtualJoystick::OnPointerDown(eng::Vec2 canvas) {
  OnTouch(canvas);
  m_bTouch = true;
}

void VirtualJoystick::OnPointerUp(eng::Vec2, bool) { Release(); }

void VirtualJoystick::OnBeginDrag(eng::Vec2 canvas) {
  OnTouch(canvas);
  m_bTouch = true;
}

// Drags come only from the event system, which knows where the pointer is now.
void VirtualJoystick::OnDrag(eng::Vec2) {
  eng::EventSystem* es = world().Service<eng::EventSystem>();
  if (!es) return;
  OnTouch(es->pointerCanvas());
  m_bTouch = true;
}

VirtualJoystick* VirtualJoystick::Build(eng::GameObject* parent, eng::Vec2 centre, float baseSize, float knobSize,
                                        eng::Vec2 areaSize) {
  eng::World& w = parent->world();
  eng::World::BuildScope scope(w);

  eng::GameObject* area = w.CreateObject("JoystickArea", parent);
  area->localPosition = {centre.x, centre.y, 0};
  auto* areaImage = area->AddScript<eng::Image>();
  areaImage->size = areaSize;
  areaImage->SetColor(eng::Color::Clear());  // invisible, but it takes the touches
  auto* bg = area->AddScript<VirtualJoystickBg>();

  eng::GameObject* back = w.CreateObject("JoystickBack", area);
  auto* backImage = back->AddScript<eng::Image>();
  backImage->size = {baseSize, baseSize};
  backImage->SetColor({1, 1, 1, 0.35f});
  auto* pad = back->AddScript<VirtualJoystick>();

  eng::GameObject* knob = w.CreateObject("JoystickKnob", back);
  auto* knobImage = knob->AddScript<eng::Image>();
  knobImage->size = {knobSize, knobSize};
  knobImage->SetColor({1, 1, 1, 0.6f});
  knobImage->raycastTarget = false;  // touches go by the base and the area, not the knob

  pad->m_rectBack = backImage;
  pad->m_rectJoystick = knobImage;
  bg->m_sJoystick = pad;
  return pad;
}

}  // namespace fight
