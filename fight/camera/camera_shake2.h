#pragma once
// As CameraShake, with the rest position as a 3D position (x and y used).
#include "engine/math.h"
#include "engine/object.h"

namespace fight {

class CameraShake2 : public eng::Script {
 public:
  eng::Vec3 originpos;  // rest position
  float m_fShakeAmount = 0;
  float m_fShakeTime = 0;
  float m_fShakeLeft = 0;

  void Shake(float amount, float time);
  void Update() override;
};

}  // namespace fight
