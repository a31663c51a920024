#pragma once
// Scales the object between two scales along the curve, axis by axis.
#include "engine/math.h"
#include "frontend/effects/sprite_tween_base.h"

class SpriteTweenScale : public SpriteTweenBase {
 public:
  eng::Vec3 m_startScale;
  eng::Vec3 m_endScale;

 protected:
  void SetValue(float t, float curveValue) override;
};
