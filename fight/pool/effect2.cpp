#include "fight/pool/effect2.h"

#include "core/global.h"
#include "engine/world.h"

namespace fight {

void Effect2::OnEnable() {
  const float m = static_cast<float>(2 + core::Global::random(7));
  m_fSpeedX = core::Global::GetProbabilty(0.5) ? m : -m;
  m_fSpeedY = core::Global::GetProbabilty(0.5) ? m : -m;
  m_iLifeCount = 20;
}

void Effect2::Update() {
  const float dt = world().time().deltaTime;
  eng::Vec3& p = gameObject()->localPosition;
  p.x += m_fSpeedX * dt;
  p.y += m_fSpeedY * dt;
  // The count runs down past zero, so the debris lives 22 frames.
  if (m_iLifeCount-- < 0) world().Destroy(gameObject());
}

}  // namespace fight
