/*
 * Places the object afresh from the rest position on each update, so jitter never accumulates and
 * z is kept. A new shake replaces the one in progress; its time counts down by frame time.
 */
#include "fight/camera/camera_shake.h"

#include "engine/world.h"
#include "fight/camera/shake_jitter.h"

namespace fight {

void CameraShake::Shake(float amount, float time) {
  m_fShakeAmount = amount;
  m_fShakeTime = time;
  m_fShakeLeft = time;
}

void CameraShake::Update() {
  eng::Vec3& p = gameObject()->localPosition;
  const eng::Vec2 rest{static_cast<float>(m_iX), static_cast<float>(m_iY)};
  if (m_fShakeLeft > 0) {
    const eng::Vec2 j = ShakeJitter(rest, m_fShakeAmount, m_fShakeTime, m_fShakeLeft);
    p = {j.x, j.y, p.z};
    m_fShakeLeft -= world().time().deltaTime;
  } else {
    p = {rest.x, rest.y, p.z};
  }
}

}  // namespace fight
