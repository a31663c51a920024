/*
 * Looks both components up again on each step, so either may be absent, or be added later.
 */
#include "frontend/effects/sprite_tween_alpha.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"

void SpriteTweenAlpha::SetValue(float /*t*/, float curveValue) {
  if (auto* s = GetScript<eng::SpriteRenderer>()) s->SetAlpha(curveValue);
  if (auto* label = GetScript<eng::Text>()) label->SetAlpha(curveValue);
}
