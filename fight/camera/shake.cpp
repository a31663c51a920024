/*
 * Offsets the object's local position every frame while shake time is left, then writes the stored
 * rest position back on the first frame that finds none.
 */
#include "fight/camera/shake.h"

#include "engine/world.h"
#include "fight/camera/shake_jitter.h"

namespace fight {

void Shake::_Shake(float amount, float time) {
  m_fShakeAmount = amount;
  m_fShakeTime = time;
  m_fShakeLeft = time;
  // The rest position is read only when no shake is running, because mid-shake the position
  // already contains an offset.
  if (!m_bOneFlag) {
    m_vShakeBase = gameObject()->localPosition;
    originpos = m_vShakeBase;
  }
  m_bOneFlag = true;
}

void Shake::OnEnable() { m_bOneFlag = false; }

void Shake::Update() {
  if (!m_bOneFlag) return;
  eng::Vec3& p = gameObject()->localPosition;
  if (m_fShakeLeft > 0) {
    const eng::Vec2 j = ShakeJitter({m_vShakeBase.x, m_vShakeBase.y}, m_fShakeAmount, m_fShakeTime, m_fShakeLeft);
    p = {j.x, j.y, m_vShakeBase.z};
    m_fShakeLeft -= world().time().deltaTime;
  } else {
    m_bOneFlag = false;
    p = originpos;
  }
}

}  // namespace fight
