/*
 * Restarts the countdown and raises a take count when an effect leaves its pool; a hold remembers
 * the count it saw, and a mismatch marks it as stale.
 */
#include "fight/pool/delay_effect.h"

#include "engine/world.h"
#include "fight/pool/p_manager.h"

namespace fight {

void DelayEffect::OnTakenFromPool() {
  m_fRemain = m_fDelay;
  ++m_iTakeCount;
}

void DelayEffect::Return() { PManager::ReturnToPool(this); }

void DelayEffect::Update() {
  // Scaled frame time, so a spark holds while the game is frozen.
  m_fRemain -= world().time().deltaTime;
  if (m_fRemain <= 0) Return();
}

DelayEffectRef::DelayEffectRef(DelayEffect* e) : p_(e), take_(e ? e->m_iTakeCount : 0) {}

DelayEffect* DelayEffectRef::get() const {
  DelayEffect* e = p_.get();
  // The activeSelf test catches an effect that went back but was not taken again, whose count
  // still matches.
  if (!e || e->m_iTakeCount != take_ || !e->gameObject()->activeSelf()) return nullptr;
  return e;
}

void DelayEffectRef::Return() {
  if (DelayEffect* e = get()) e->Return();
  reset();
}

}  // namespace fight
