#pragma once
// A bit of flying debris: a random diagonal drift for 22 frames, then the object is destroyed.
#include "engine/object.h"

namespace fight {

class Effect2 : public eng::Script {
 public:
  float m_fSpeedX = 0;  // units per second
  float m_fSpeedY = 0;
  int m_iLifeCount = 0;  // frames left

  void OnEnable() override;
  void Update() override;
};

}  // namespace fight
