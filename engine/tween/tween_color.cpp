/*
 * Blends the four colour channels separately and sets them on the explicit target or the object's
 * first coloured script.
 */
#include "engine/tween/tween_color.h"

#include "engine/log.h"

namespace eng {

Colored* FindColored(const GameObject& obj) {
  for (const auto& s : obj.scripts())
    if (auto* c = dynamic_cast<Colored*>(s.get()); c && !s->IsDestroyed()) return c;
  return nullptr;
}

void TweenColor::Sample(float t) {
  // Looked up on every sample, so a coloured script added later is picked up.
  Colored* c = target ? dynamic_cast<Colored*>(target.get()) : FindColored(*gameObject());
  if (!c) {
    if (!warned_) LogWarning("TweenColor on '" + gameObject()->name + "': nothing on the object has a colour");
    warned_ = true;
    return;
  }
  c->SetColor({Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)});
}

}  // namespace eng
