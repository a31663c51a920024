/*
 * Keeps a set of named flags and, each frame, either bobs and enlarges its object or puts it back
 * at rest.
 */
#include "frontend/coindrop/flag_animator.h"

#include <cmath>

#include "engine/world.h"

namespace frontend {

void FlagAnimator::SetBool(const std::string& name, bool value) { m_flags[name] = value; }

bool FlagAnimator::GetBool(const std::string& name) const {
  auto it = m_flags.find(name);
  return it != m_flags.end() && it->second;
}

// Taken once: Update writes the position from this base every frame, so later moves of the object
// are overwritten.
void FlagAnimator::Awake() { m_basePosition = gameObject()->localPosition; }

void FlagAnimator::Update() {
  eng::GameObject* o = gameObject();
  if (GetBool(kRewardFly)) {
    m_fPhase += bobSpeed * world().time().deltaTime;
    // The sine is shifted to 0..1, so the object never dips below its base.
    o->localPosition = m_basePosition + eng::Vec3{0, bobHeight * (0.5f + 0.5f * std::sin(m_fPhase)), 0};
    o->localScale = {flyScale, flyScale, 1};
  } else {
    m_fPhase = 0;
    o->localPosition = m_basePosition;
    o->localScale = {1, 1, 1};
  }
}

}  // namespace frontend
