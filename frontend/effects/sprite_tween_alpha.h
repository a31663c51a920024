#pragma once
// Fades the object's sprite and its text label, where present, along the curve: the alpha
// becomes the curve's value, red, green and blue are kept.
#include "frontend/effects/sprite_tween_base.h"

class SpriteTweenAlpha : public SpriteTweenBase {
 protected:
  void SetValue(float t, float curveValue) override;
};
