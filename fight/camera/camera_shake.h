#pragma once
// Jitters its object around a rest position (m_iX, m_iY) for a time, the range shrinking to
// nothing; between shakes the object is held at the rest position.
#include "engine/object.h"

namespace fight {

class CameraShake : public eng::Script {
 public:
  int m_iX = 0, m_iY = 0;  // rest position
  float m_fShakeAmount = 0;
  float m_fShakeTime = 0;
  float m_fShakeLeft = 0;

  void Shake(float amount, float time);
  void Update() override;
};

}  // namespace fight
