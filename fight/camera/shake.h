#pragma once
// A one-off jitter around where the object stood when the shake began; the object goes back
// there when it ends. A new shake during one restarts only its amplitude and time.
#include "engine/math.h"
#include "engine/object.h"

namespace fight {

class Shake : public eng::Script {
 public:
  float m_fShakeAmount = 0;
  float m_fShakeTime = 0;
  float m_fShakeLeft = 0;
  eng::Vec3 m_vShakeBase;  // the jitter is added to this
  bool m_bOneFlag = false;  // a shake is running
  eng::Vec3 originpos;      // restored at the end

  void _Shake(float amount, float time);
  void OnEnable() override;
  void Update() override;
};

}  // namespace fight
