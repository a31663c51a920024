#include "engine/tween/tween_runner.h"

#include <algorithm>
#include <memory>

#include "engine/tween/tween.h"
#include "engine/world.h"

namespace eng {

TweenRunner& TweenRunner::For(World& world) {
  if (auto* r = world.Service<TweenRunner>()) return *r;
  auto runner = std::make_shared<TweenRunner>();
  world.SetService(runner);
  World* w = &world;
  // Looked up on each call so the hook never outlives the runner it steps.
  world.AddFrameHook([w] {
    if (auto* r = w->Service<TweenRunner>()) r->Step(*w);
  });
  return *runner;
}

void TweenRunner::Add(Tween* t) { tweens_.emplace_back(t); }

void TweenRunner::Step(const World& world) {
  const Time& time = world.time();
  // Indexing, not iterators: a finishing tween's callback may start others.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    if (!t || !t->isActiveAndEnabled() || t->playFrame_ == time.frameCount) continue;
    t->Advance(t->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
  }
  // Drop the gone and the disabled; enabling again re-registers.
  auto dead = std::remove_if(tweens_.begin(), tweens_.end(), [](const Handle<Tween>& h) {
    Tween* t = h.get();
    if (!t) return true;
    if (t->isActiveAndEnabled()) return false;
    t->inRunner_ = false;
    return true;
  });
  tweens_.erase(dead, tweens_.end());
}

}  // namespace eng
