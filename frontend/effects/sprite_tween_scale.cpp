/*
 * Blends linearly: from 1 to 3, a curve value of 0.5 gives 2.
 */
#include "frontend/effects/sprite_tween_scale.h"

void SpriteTweenScale::SetValue(float /*t*/, float curveValue) {
  gameObject()->localScale = m_startScale + (m_endScale - m_startScale) * curveValue;
}
